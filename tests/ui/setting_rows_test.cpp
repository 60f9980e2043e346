// The edit, spin and slider of every setting row follow one another, against the real controls.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/ui/dialog_test.h"
#include "tests/ui/main_dialog_run.h"
#include "tests/ui/row_expectations.h"

using namespace wingui;

namespace {

// Drives the edit, spin, slider and reset button of the setting rows through window messages and
// compares the text, the record's field and the slider position after each step. SetUp writes the
// settings file first, so a dialog opened through Run starts with its rows at their `fromFile`
// values. The scenarios run inside that dialog, and ExpectRow checks the three views of a row
// together. Changes carry over from one step to the next within a scenario, so the order of cases
// and clicks matters.
class SettingRows : public DialogTest {
 protected:
  void SetUp() override { WriteSettings(RowsFromFile()); }

  // None of these ends the process.
  static void Run(const MainDialog::Scenario& scenario) { EXPECT_EQ(RunDialog(scenario), std::nullopt); }
};

TEST_F(SettingRows, TypingAboveTheCapLeavesTheCapAndEveryOtherTextStaysAsTyped) {
  struct Case {
    const Row& row;
    const char* input;
    bool pasted;  // else typed key by key
    const char* shown;
    int value;
  };
  // 1001 and 256 lie one above their caps, 1000 and 255 exactly on them, so a comparison off by
  // one fails on one side. "0255" keeps its leading zero because 255 is within the cap: a text is
  // replaced only when its number is too large.
  const Case cases[] = {
      {kXpPerKill, "1001", false, "1000", 1000},
      {kSkillPoints, "256", false, "255", 255},
      {kQuestXp, "1000", false, "1000", 1000},
      {kHealthPoints, "255", false, "255", 255},
      {kScrollMana, "0255", false, "0255", 255},
      {kRuneMana, "5", false, "5", 5},
      // Digit strings beyond 32 bits, which a wrapping reading would take as 1000 and 0.
      {kRuneDamage, "4294968296", true, "1000", 1000},
      {kHealthPoints, "4294967296", true, "255", 255},
      {kMinAttributes, "99999999999999999999", true, "1000", 1000},
  };
  Run([&](MainDialog& d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.input);
      if (c.pasted) {
        d.Paste(c.row.edit, c.input);
      } else {
        d.Type(c.row.edit, c.input);
      }
      ExpectRow(d, c.row, c.shown, c.value);
    }
    // Every save went through: no box asked for a whole number.
    EXPECT_EQ(d.boxes, std::vector<MainDialog::CapturedBox>{});

    // The next load shows the number as stored.
    d.SendTo(kWeaponDamage.reset, BM_CLICK);
    // This edit still showed "0255" from its case above. Resetting another row reloads it from the
    // field, which has no leading zero to give back.
    ExpectRow(d, kScrollMana, 255);
  });
}

TEST_F(SettingRows, AnEmptiedEditChangesNothingUntilTheFocusLeavesIt) {
  Run([](MainDialog& d) {
    for (const Row* row : {&kXpPerKill, &kScrollMana}) {
      // The backspace leaves the edit empty while the field and the slider keep the file's value,
      // 70 for experience per kill and 3 for scroll mana.
      d.Type(row->edit, "\b");
      ExpectRow(d, *row, "", row->fromFile);
      // Leaving the edit is what turns the empty text into a number: the row then shows "0" and
      // its field and slider follow.
      d.FocusOn(kRuneMana.edit);
      ExpectRow(d, *row, 0);
    }
    EXPECT_EQ(d.boxes, std::vector<MainDialog::CapturedBox>{});
  });
}

TEST_F(SettingRows, SpinStepsByOneAndStopsAtBothEndsOfItsRange) {
  enum class Step { ClickUp, ClickDown, KeyUp, KeyDown };
  struct Case {
    const Row& row;
    const char* start;
    Step step;
    int value;
  };
  // Each end is tried from one step inside and from the end itself: 254 goes up to 255, and 255
  // stays there instead of passing the cap or wrapping to 0.
  const Case cases[] = {
      {kSkillPoints, "254", Step::ClickUp, 255}, {kSkillPoints, "255", Step::ClickUp, 255},
      {kSkillPoints, "255", Step::KeyUp, 255},   {kSkillPoints, "1", Step::KeyDown, 0},
      {kSkillPoints, "0", Step::ClickDown, 0},   {kXpPerKill, "999", Step::KeyUp, 1000},
      {kXpPerKill, "1000", Step::ClickUp, 1000}, {kXpPerKill, "0", Step::KeyDown, 0},
      {kRuneDamage, "500", Step::ClickDown, 499}, {kScrollMana, "3", Step::ClickUp, 4},
  };
  Run([&](MainDialog& d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.row.name) + " from " + c.start);
      ::SetWindowTextA(d.Item(c.row.edit), c.start);
      // PressKey names no control, so the edit must hold the focus for the arrow keys to reach
      // this row.
      d.FocusOn(c.row.edit);
      RECT spin;
      ::GetClientRect(d.Item(c.row.spin), &spin);
      // The up arrow fills the top half of the spin and the down arrow the bottom half. A quarter
      // and three quarters of the height hit the middle of each: with a height of 20, y is 5 and
      // 15.
      const LPARAM upper = MAKELPARAM(spin.right / 2, spin.bottom / 4);
      const LPARAM lower = MAKELPARAM(spin.right / 2, spin.bottom * 3 / 4);
      switch (c.step) {
        case Step::ClickUp:
        case Step::ClickDown: {
          const LPARAM at = c.step == Step::ClickUp ? upper : lower;
          // The press itself makes the step. The release follows at once, before the control's
          // auto-repeat can add a second one.
          d.SendTo(c.row.spin, WM_LBUTTONDOWN, MK_LBUTTON, at);
          d.SendTo(c.row.spin, WM_LBUTTONUP, 0, at);
          break;
        }
        case Step::KeyUp:
          d.PressKey(VK_UP);
          break;
        case Step::KeyDown:
          d.PressKey(VK_DOWN);
          break;
      }
      ExpectRow(d, c.row, c.value);
    }
  });
}

TEST_F(SettingRows, DraggingASliderMovesItsFieldAndEditAndReloadsEveryOtherControl) {
  Run([](MainDialog& d) {
    const HWND slider = d.Item(kXpPerKill.slider);
    RECT thumb, channel;
    // Both rectangles come in the slider's client coordinates, the same that the mouse messages
    // below take, so no conversion is needed.
    d.SendTo(kXpPerKill.slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    d.SendTo(kXpPerKill.slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    const int y = (thumb.top + thumb.bottom) / 2;
    ::SendMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((thumb.left + thumb.right) / 2, y));

    LRESULT previous = d.PositionOf(kXpPerKill.slider);
    const int width = channel.right - channel.left;
    // Each x lies further right than the one before, so the position must grow every time. The
    // last is 40 pixels past the channel, where the slider has to stop at its maximum.
    for (int x : {channel.left + width / 4, channel.left + width * 3 / 4, channel.right + 40}) {
      // Shown but never saved: a load puts back what the record holds.
      ::SetWindowTextA(d.Item(IDC_INSTALL_DIR), "D:\\Typed");
      // BM_SETCHECK, unlike BM_CLICK, sends the dialog no BN_CLICKED, so the tick exists on screen
      // only until a load clears it.
      d.SendTo(IDC_MODIFY_NPC_WEAPONS, BM_SETCHECK, BST_CHECKED);

      ::SendMessageA(slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
      const LRESULT position = d.PositionOf(kXpPerKill.slider);
      EXPECT_GT(position, previous);
      previous = position;
      ExpectRow(d, kXpPerKill, static_cast<int>(position));
      EXPECT_EQ(d.TextOf(IDC_INSTALL_DIR), "C:\\Varnok II");
      EXPECT_EQ(d.SendTo(IDC_MODIFY_NPC_WEAPONS, BM_GETCHECK), BST_UNCHECKED);
      ExpectRow(d, kQuestXp, kQuestXp.fromFile);
    }
    ::SendMessageA(slider, WM_LBUTTONUP, 0, MAKELPARAM(channel.right + 40, y));
    // The release must not change what the last move reached.
    ExpectRow(d, kXpPerKill, 1000);

    // Keys on a focused slider go the same way.
    d.FocusOn(kHealthPoints.slider);
    // One key press moves by a single unit, from 9 to 8; End then goes to the maximum of 255.
    d.PressKey(VK_LEFT);
    ExpectRow(d, kHealthPoints, kHealthPoints.fromFile - 1);
    d.PressKey(VK_END);
    ExpectRow(d, kHealthPoints, 255);
  });
}

TEST_F(SettingRows, EachResetButtonSetsOnlyItsOwnRow) {
  Run([](MainDialog& d) {
    // Skill points beyond the slider's range stay as they are until their own row changes.
    ExpectRow(d, kSkillPoints, 300);
    std::vector<const Row*> reset;
    // Skill points come last so that their 300, which the slider can only show as 255, has to
    // survive the eight resets before it.
    for (const Row* pressed : {&kHealthPoints, &kXpPerKill, &kQuestXp, &kMinAttributes, &kWeaponDamage, &kRuneMana,
                               &kScrollMana, &kRuneDamage, &kSkillPoints}) {
      SCOPED_TRACE(std::string("reset ") + pressed->name);
      d.SendTo(pressed->reset, BM_CLICK);
      reset.push_back(pressed);
      for (const Row* row : kRows) {
        const bool wasReset = std::find(reset.begin(), reset.end(), row) != reset.end();
        // After the first click, health points stand at 12 while experience per kill is still at
        // 70. Checking all rows each time also catches a reset that undoes an earlier one.
        ExpectRow(d, *row, wasReset ? row->resetValue : row->fromFile);
      }
      EXPECT_EQ(d.TextOf(IDC_INSTALL_DIR), "C:\\Varnok II");
      EXPECT_EQ(d.TextOf(IDC_TRADE_MULTIPLIER), "0.15 (AotW default)");
    }
  });
}

}  // namespace
