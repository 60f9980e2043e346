// The template buttons, the combo box after loads, the NPC hint boxes and the folder browser.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/ui/dialog_test.h"
#include "tests/ui/main_dialog_run.h"
#include "tests/ui/row_expectations.h"

using namespace wingui;

namespace {

using Buttons = DialogTest;
using Box = MainDialog::CapturedBox;

// Each case starts from a settings file that no template matches, makes three unsaved changes in
// the controls, clicks one template button and compares controls and settings. A field the button
// should set but misses, or one it should keep but resets, therefore shows up as a difference.
TEST_F(Buttons, TemplatesSetTheirFieldsAndKeepWhatTheControlsShowForTheRest) {
  struct Case {
    const char* name;
    int button;
    // The 250 in the Easy row is the number typed below, not a template value; the other two cases
    // expect 100 there, so they also prove that the typed 250 is overwritten.
    int values[9];  // in the order of kRows
    const char* multiplier;
  };
  const Case cases[] = {
      {"AotW default", IDC_TEMPLATE_DEFAULT, {10, 12, 100, 100, 100, 100, 100, 5, 100}, "0.15 (AotW default)"},
      // Easy keeps the weapon damage the edit shows.
      {"Easy", IDC_TEMPLATE_EASY, {20, 18, 120, 300, 50, 250, 50, 3, 100}, "0.25 (V2 default)"},
      {"Hard", IDC_TEMPLATE_HARD, {8, 6, 70, 50, 120, 100, 120, 10, 100}, "0.15 (AotW default)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsLines file = RowsFromFile();
    // Neither 7 nor the multiplier 0.5 occurs in a case, so a value left over from the file cannot
    // pass for one the template set.
    file.skillPoints = 7;
    file.tradeMultiplier = "0.5";
    WriteSettings(file);
    EXPECT_EQ(RunDialog([&](MainDialog& d) {
                d.Type(kWeaponDamage.edit, "250");
                // Shown but not yet saved: the template's own save takes them.
                ::SetWindowTextA(d.Item(IDC_INSTALL_DIR), "D:\\Typed");
                // BM_SETCHECK changes the mark without the click notification a user's click
                // sends, so no hint box joins the list that must be empty at the end.
                d.SendTo(IDC_MODIFY_NPC_RUNES, BM_SETCHECK, BST_CHECKED);

                d.SendTo(c.button, BM_CLICK);
                for (int i = 0; i < 9; ++i) ExpectRow(d, *kRows[i], c.values[i]);
                EXPECT_EQ(d.TextOf(IDC_TRADE_MULTIPLIER), c.multiplier);
                EXPECT_EQ(d.Settings().m_strTradeMultiplier, c.multiplier);
                EXPECT_EQ(d.TextOf(IDC_INSTALL_DIR), "D:\\Typed");
                EXPECT_EQ(d.Settings().m_strInstallDir, "D:\\Typed");
                EXPECT_EQ(d.SendTo(IDC_MODIFY_NPC_RUNES, BM_GETCHECK), BST_CHECKED);
                EXPECT_EQ(d.Settings().m_bModifyNpcRunes, 1);
                // This box was not touched, so a save that mixed up the two check boxes would show
                // here.
                EXPECT_EQ(d.Settings().m_bModifyNpcWeapons, 0);
                EXPECT_EQ(d.boxes, std::vector<Box>{});
              }),
              std::nullopt);
  }
}

TEST_F(Buttons, ComboShowsTheFirstItemBeginningWithTheTextAndNothingForTheEmptyText) {
  struct Case {
    const char* loaded;
    const char* shown;  // and saved at exit
    bool itemSelected;
  };
  // The match ignores case: "0.25 (v2" selects "0.25 (V2 default)". "0.3" begins no item, so it
  // stays as free text with nothing selected.
  const Case cases[] = {
      {"0.1", "0.15 (AotW default)", true},
      {"0.25 (v2", "0.25 (V2 default)", true},
      {"0.3", "0.3", false},
      // Not the first item: the user never chose it, and Exit must not save it.
      {"", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("loaded \"") + c.loaded + "\"");
    SettingsLines file;
    file.tradeMultiplier = c.loaded;
    WriteSettings(file);
    EXPECT_EQ(RunDialog([&](MainDialog& d) {
                EXPECT_EQ(d.TextOf(IDC_TRADE_MULTIPLIER), c.shown);
                EXPECT_EQ(d.SendTo(IDC_TRADE_MULTIPLIER, CB_GETCURSEL) != CB_ERR, c.itemSelected);
                // This click ends the process with code 0, which is why an exit code is expected
                // here and not nullopt.
                d.SendTo(IDCANCEL, BM_CLICK);
              }),
              std::optional<UINT>(0));
    const std::vector<std::string> saved = ReadSettings();
    // The format line, ten numbers, the folder and the multiplier make 13 lines, so the multiplier
    // is at index 12. The assertion stops the test before a shorter file is indexed past its end.
    ASSERT_EQ(saved.size(), 13u);
    EXPECT_EQ(saved[12], c.shown);
  }
}

// Two clicks bring the weapons box back to unchecked and one leaves the runes box checked, so
// three hints must appear although only one box ends up changed.
TEST_F(Buttons, EveryClickOfAnNpcCheckBoxShowsTheHintAndTheFieldFollowsAtTheNextSave) {
  WriteSettings(SettingsLines{});
  EXPECT_EQ(RunDialog([](MainDialog& d) {
              d.SendTo(IDC_MODIFY_NPC_WEAPONS, BM_CLICK);
              d.SendTo(IDC_MODIFY_NPC_WEAPONS, BM_CLICK);
              d.SendTo(IDC_MODIFY_NPC_RUNES, BM_CLICK);
              // The two members left out default to MB_OK and no icon, and the comparison covers
              // them too.
              const Box hint{"Please be sure to check readme.txt for information on this setting.", "Hint"};
              EXPECT_EQ(d.boxes, (std::vector<Box>{hint, hint, hint}));
              EXPECT_EQ(d.SendTo(IDC_MODIFY_NPC_WEAPONS, BM_GETCHECK), BST_UNCHECKED);
              EXPECT_EQ(d.SendTo(IDC_MODIFY_NPC_RUNES, BM_GETCHECK), BST_CHECKED);
              // The click alone does not reach the settings: the field is still 0 while the box is
              // checked, and turns 1 with the save below.
              EXPECT_EQ(d.Settings().m_bModifyNpcRunes, 0);

              d.Type(kSkillPoints.edit, "11");  // a save
              EXPECT_EQ(d.Settings().m_bModifyNpcRunes, 1);
              EXPECT_EQ(d.Settings().m_bModifyNpcWeapons, 0);
            }),
            std::nullopt);
}

TEST_F(Buttons, FolderBrowserChangesTheDirectoryOnlyWhenAFolderIsChosen) {
  WriteSettings(SettingsLines{});
  EXPECT_EQ(RunDialog([](MainDialog& d) {
              // Each click on the browse button takes one answer from the front: cancel, choose,
              // cancel.
              d.browseAnswers = {std::nullopt, "E:\\Games\\Varnok II", std::nullopt};
              ::SetWindowTextA(d.Item(IDC_INSTALL_DIR), "D:\\Typed");

              d.SendTo(IDC_BROWSE_INSTALL_DIR, BM_CLICK);  // cancelled
              EXPECT_EQ(d.TextOf(IDC_INSTALL_DIR), "D:\\Typed");
              // Cancelling saves nothing either: the settings keep the folder from the file while
              // the edit shows the typed one.
              EXPECT_EQ(d.Settings().m_strInstallDir, "C:\\Varnok II");

              d.SendTo(IDC_BROWSE_INSTALL_DIR, BM_CLICK);
              EXPECT_EQ(d.TextOf(IDC_INSTALL_DIR), "E:\\Games\\Varnok II");
              EXPECT_EQ(d.Settings().m_strInstallDir, "E:\\Games\\Varnok II");
              d.SendTo(IDC_BROWSE_INSTALL_DIR, BM_CLICK);  // cancelled
              EXPECT_EQ(d.TextOf(IDC_INSTALL_DIR), "E:\\Games\\Varnok II");

              // A failed assertion leaves only this lambda, before the indexing below; the dialog
              // is still closed afterwards.
              ASSERT_EQ(d.browseCalls.size(), 3u);
              for (const MainDialog::BrowseCall& call : d.browseCalls) {
                EXPECT_EQ(call.title,
                          "Please choose the installation directory of Varnok II - AdW (e. g. C:\\Varnok II):");
                EXPECT_EQ(call.flags, UINT{BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT});
              }
              // It starts from the edit as typed, not from the settings it last took.
              EXPECT_EQ(d.browseCalls[0].startFolder, "D:\\Typed");
              // The cancelled first call left the edit alone, so the second starts from the same
              // folder; the third starts from the one chosen in between.
              EXPECT_EQ(d.browseCalls[1].startFolder, "D:\\Typed");
              EXPECT_EQ(d.browseCalls[2].startFolder, "E:\\Games\\Varnok II");
              EXPECT_EQ(d.boxes, std::vector<Box>{});
            }),
            std::nullopt);
}

}  // namespace
