// The dialog's keyboard: Enter runs the default Exit button unless a push button has the focus;
// Esc, Alt+F4 and the close box run Exit too; the OK command does nothing.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/ui/dialog_test.h"
#include "tests/ui/main_dialog_run.h"
#include "tests/ui/row_expectations.h"

using namespace wingui;

namespace {

using Keyboard = DialogTest;

// Every case reads skill points afterwards, because the two button cases change them: a reset
// gives the reset value and Easy gives 20. The other cases must leave the value from the file.
TEST_F(Keyboard, EnterExitsUnlessAPushButtonHasTheFocusAndEscAltF4AndTheCloseBoxExit) {
  using Press = std::function<void(MainDialog&)>;
  const Press enter = [](MainDialog& d) { d.PressKey(VK_RETURN); };
  struct Case {
    const char* name;
    int focus;
    Press press;
    bool exits;
    int skillPoints;  // afterwards
  };
  const Case cases[] = {
      {"Enter in a row edit", kQuestXp.edit, enter, true, kSkillPoints.fromFile},
      {"Enter in the directory edit", IDC_INSTALL_DIR, enter, true, kSkillPoints.fromFile},
      {"Enter on a slider", kSkillPoints.slider, enter, true, kSkillPoints.fromFile},
      {"Enter on a check box", IDC_MODIFY_NPC_RUNES, enter, true, kSkillPoints.fromFile},
      {"Enter in the combo box with its list closed", IDC_TRADE_MULTIPLIER, enter, true, kSkillPoints.fromFile},
      {"Enter on a reset button presses it", kSkillPoints.reset, enter, false, kSkillPoints.resetValue},
      {"Enter on a template button presses it", IDC_TEMPLATE_EASY, enter, false, 20},
      {"Esc", kQuestXp.edit, [](MainDialog& d) { d.PressKey(VK_ESCAPE); }, true, kSkillPoints.fromFile},
      {"Alt+F4", kQuestXp.edit, [](MainDialog& d) { d.PressAltKey(VK_F4); }, true, kSkillPoints.fromFile},
      {"the close box", kQuestXp.edit,
       [](MainDialog& d) {
         ::PostMessageA(d.m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
         // The close command is only posted, so the queue has to be run before the checks that
         // follow the press.
         d.Pump();
       },
       true, kSkillPoints.fromFile},
      {"the OK command does nothing", kQuestXp.edit,
       [](MainDialog& d) { d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }, false,
       kSkillPoints.fromFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case that exited has saved 150 into this file, so it is written anew each time.
    WriteSettings(RowsFromFile());
    const std::vector<std::string> before = ReadSettings();
    const std::optional<UINT> exitCode = RunDialog([&](MainDialog& d) {
      d.Type(kWeaponDamage.edit, "150");  // the one field no key here changes
      d.FocusOn(c.focus);
      c.press(d);
      // EndDialog only marks the dialog for closing, so its settings can still be read here even
      // after a key that exits.
      EXPECT_EQ(d.Settings().m_nSkillPoints, c.skillPoints);
      EXPECT_EQ(d.Settings().m_nWeaponDamage, 150);
    });
    if (c.exits) {
      EXPECT_EQ(exitCode, std::optional<UINT>(0));
      const std::vector<std::string> saved = ReadSettings();
      ASSERT_EQ(saved.size(), 13u);
      // Weapon damage is the eighth line: the leading 8888, the stored size and five other numbers
      // come before it.
      EXPECT_EQ(saved[7], "150");  // what the edit showed
    } else {
      EXPECT_EQ(exitCode, std::nullopt);
      // The typed 150 reached the settings in memory, but without an exit the file stays as it
      // was.
      EXPECT_EQ(ReadSettings(), before);
    }
  }
}

}  // namespace
