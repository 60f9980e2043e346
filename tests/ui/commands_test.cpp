// Apply and Import from their buttons, on a generated data file in the test's working directory.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "patch/datafile/data_file.h"
#include "res/resource.h"
#include "tests/support/game_data.h"
#include "tests/support/installed_game.h"
#include "tests/support/script_data_builder.h"
#include "tests/ui/dialog_test.h"
#include "tests/ui/main_dialog_run.h"
#include "tests/ui/row_expectations.h"
#include "tests/support/expected_texts.h"

using namespace durodivavu;
using namespace wingui;

namespace {

using Box = MainDialog::CapturedBox;

// The reference is const, so a test that needs different bytes changes a copy and installs that.
const testdata::GameData& Game() { return testdata::SmallGameData(); }

// Comparing boxes includes their buttons, which default to MB_OK here, so a question with the same
// text would not match.
const Box kApplied{testdata::kApplyDoneText, "Done"};
const Box kImported{testdata::kImportDoneText, "Done"};

class Commands : public DialogTest {
 protected:
  // Runs after directory_ has been constructed, so the game folder is made inside the test's own
  // temporary directory.
  void SetUp() override { WriteData(Game().bytes); }

  std::string InstallDir() const { return (directory_.Path() / "game").string(); }
  void WriteData(const std::vector<unsigned char>& bytes) const { testdata::InstallGame(InstallDir(), bytes); }
};

// Skill points of 300, quest experience of 1200 and minimum attributes of -5 lie outside 0 to 255
// and 0 to 1000. Apply must bring them to the nearest end: 255, 1000 and 0.
TEST_F(Commands, ApplyShowsItsClampedValuesWithoutMovingTheSliders) {
  SettingsLines file = RowsFromFile();
  file.installDir = InstallDir();
  file.skillPoints = 300;
  file.questXp = 1200;
  file.minAttributes = -5;
  WriteSettings(file);
  EXPECT_EQ(RunDialog([&](MainDialog& d) {
              d.Type(kXpPerKill.edit, "57");
              // Typing moves the slider along. This fixes its starting point, so that the 57 found
              // after Apply means it was not moved to 50.
              ASSERT_EQ(d.PositionOf(kXpPerKill.slider), 57);
              d.SendTo(IDC_APPLY_SETTINGS, BM_CLICK);

              ASSERT_EQ(d.boxes.size(), 8u);  // the path, six first-use boxes, done
              EXPECT_EQ(d.boxes.front(), (Box{DataFilePath(InstallDir()), "(none)"}));
              EXPECT_EQ(d.boxes[1].caption, "First modification");
              EXPECT_EQ(d.boxes.back(), kApplied);

              // Experience per kill is applied as a multiple of 10; its slider stays where it was.
              EXPECT_EQ(d.TextOf(kXpPerKill.edit), "50");
              EXPECT_EQ(d.Settings().m_nXpPerKill, 50);
              EXPECT_EQ(d.PositionOf(kXpPerKill.slider), 57);
              ExpectRow(d, kSkillPoints, 255);
              ExpectRow(d, kQuestXp, 1000);
              ExpectRow(d, kMinAttributes, 0);
              // A value already within its range passes through Apply unchanged.
              ExpectRow(d, kRuneDamage, kRuneDamage.fromFile);
            }),
            std::nullopt);
}

TEST_F(Commands, ImportReadsTheSettingsInForceAndMovesTheSliders) {
  SettingsLines file;
  file.installDir = InstallDir();
  const int applied[9] = {20, 18, 120, 300, 50, 250, 50, 3, 70};  // in the order of kRows
  // Links each position in kRows to its field. The rows put rune mana before scroll mana, the
  // settings file the other way round, so 50 goes to runeMana and 3 to scrollMana.
  std::int64_t* const lines[9] = {&file.skillPoints,   &file.healthPoints, &file.xpPerKill,
                                  &file.questXp,       &file.minAttributes, &file.weaponDamage,
                                  &file.runeMana,      &file.scrollMana,   &file.runeDamage};
  for (int i = 0; i < 9; ++i) *lines[i] = applied[i];
  file.tradeMultiplier = "0.5";
  WriteSettings(file);
  EXPECT_EQ(RunDialog([&](MainDialog& d) {
              // The first Apply records the originals, the second scales them.
              d.SendTo(IDC_APPLY_SETTINGS, BM_CLICK);
              d.SendTo(IDC_APPLY_SETTINGS, BM_CLICK);
              EXPECT_EQ(d.boxes.back(), kApplied);

              // All nine values of Hard differ from the applied ones, as does its multiplier. What
              // the rows show after Import can therefore only have come from the data file.
              d.SendTo(IDC_TEMPLATE_HARD, BM_CLICK);
              ExpectRow(d, kSkillPoints, 8);
              d.SendTo(IDC_MODIFY_NPC_WEAPONS, BM_CLICK);
              // Drops the boxes of both Apply runs and the hint from the check box, leaving just
              // what Import shows.
              d.boxes.clear();

              d.SendTo(IDC_IMPORT_SETTINGS, BM_CLICK);
              EXPECT_EQ(d.boxes, std::vector<Box>{kImported});
              for (int i = 0; i < 9; ++i) ExpectRow(d, *kRows[i], applied[i]);
              EXPECT_EQ(d.TextOf(IDC_TRADE_MULTIPLIER), "0.5");
              EXPECT_EQ(d.TextOf(IDC_INSTALL_DIR), InstallDir());
              // Import leaves the check box as the click set it.
              EXPECT_EQ(d.SendTo(IDC_MODIFY_NPC_WEAPONS, BM_GETCHECK), BST_CHECKED);
            }),
            std::nullopt);
}

TEST_F(Commands, ImportWithoutAValidMultiplierLeavesTheComboEmptyAndExitSavesItSo) {
  std::vector<unsigned char> bytes = Game().bytes;
  const std::int32_t position = Game().valuePositions.at("TRADE_VALUE_MULTIPLIER");
  // Overwrites the stored multiplier with the bytes 11, 22, 33 and 44 in hexadecimal, which Import
  // does not accept as a valid value.
  for (int i = 0; i < 4; ++i) bytes[position + i] = static_cast<unsigned char>(0x11 * (i + 1));
  // Replaces the intact data file that SetUp installed.
  WriteData(bytes);
  SettingsLines file;
  file.installDir = InstallDir();
  file.tradeMultiplier = "0.5";
  WriteSettings(file);
  EXPECT_EQ(RunDialog([&](MainDialog& d) {
              d.SendTo(IDC_IMPORT_SETTINGS, BM_CLICK);
              // The error does not stop the import: the box reporting that it is done still
              // follows.
              EXPECT_EQ(d.boxes, (std::vector<Box>{{"No valid value set for TRADE_VALUE_MULTIPLIER, won't change "
                                                    "value in Varnok.dat.",
                                                    "Error"},
                                                   kImported}));
              // The 0.5 loaded from the settings is cleared as well, not kept as a fallback.
              EXPECT_EQ(d.TextOf(IDC_TRADE_MULTIPLIER), "");
              EXPECT_EQ(d.SendTo(IDC_TRADE_MULTIPLIER, CB_GETCURSEL), CB_ERR);
              d.SendTo(IDCANCEL, BM_CLICK);
            }),
            std::optional<UINT>(0));
  const std::vector<std::string> saved = ReadSettings();
  ASSERT_EQ(saved.size(), 13u);
  // Exit stores the empty text, so the earlier 0.5 is gone from the file too.
  EXPECT_EQ(saved[12], "");
}

// A critical error ends the dialog, so each command needs its own run and its own freshly written
// files.
TEST_F(Commands, CriticalErrorEndsTheProcessWithExitCode1WithoutSaving) {
  const std::pair<int, const char*> commands[] = {{IDC_APPLY_SETTINGS, "Apply"}, {IDC_IMPORT_SETTINGS, "Import"}};
  for (const auto& [button, name] : commands) {
    SCOPED_TRACE(name);
    WriteData(std::vector<unsigned char>(4'999'999, 0));
    SettingsLines file;
    file.installDir = InstallDir();
    WriteSettings(file);
    EXPECT_EQ(RunDialog([&](MainDialog& d) {
                // An unsaved change for the file: had the failing command written the settings,
                // skill points would read 11 there instead of 10.
                d.Type(kSkillPoints.edit, "11");
                d.SendTo(button, BM_CLICK);
                // back() on an empty vector is undefined, so the scenario stops here if no box
                // came up.
                ASSERT_FALSE(d.boxes.empty());
                EXPECT_EQ(d.boxes.back().caption, "Critical Error");
              }),
              std::optional<UINT>(1));
    EXPECT_EQ(ReadSettings(), file.Lines());
  }
}

}  // namespace
