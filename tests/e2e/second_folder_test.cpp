// The program started in a second working folder after an Apply in the first, without the kept
// copy of the game's own data file (deleted by the player, or never made by an earlier version):
// the data file is already changed, so the categories away from 100 % get no index there and the
// box says why.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/expected_boxes.h"
#include "tests/e2e/game_installation.h"
#include "tests/e2e/scenario.h"
#include "tests/support/expected_texts.h"

namespace {

using namespace std::chrono_literals;

TEST(SecondFolder, AnApplyThereRecordsNoChangedValuesAsTheOriginals) {
  const e2e::GameInstallation game(e2e::kRegisteredInstallDir, 8u << 20, e2e::Registration::Registered);
  ASSERT_TRUE(game.Ready());
  {
    e2e::Scenario first("first-folder");
    first.WriteSettingsFile(e2e::FirstLaunchSettings(e2e::kRegisteredInstallDir));
    e2e::Driver& driver = first.NewRun();
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.WaitForMainWindow(30s));
    driver.ClickButton(IDC_APPLY_SETTINGS);
    ASSERT_TRUE(driver.AnswerBoxesUntil("Done", 60s));
    ASSERT_TRUE(driver.SetText(IDC_EDIT_RUNE_DAMAGE, "200"));
    ASSERT_TRUE(driver.SetText(IDC_EDIT_WEAPON_DAMAGE, "300"));
    driver.TakeNewBoxes();
    driver.ClickButton(IDC_APPLY_SETTINGS);
    ASSERT_TRUE(driver.AnswerBoxesUntil("Done", 60s));
    EXPECT_EQ(e2e::CaptionsAndTexts(driver.TakeNewBoxes()),
              (e2e::ShownBoxes{{"durodivavu", e2e::kDataFileShown}, {"Done", e2e::kAppliedText}}));
    driver.ClickButton(IDCANCEL);
    EXPECT_EQ(driver.WaitForExit(20s), std::optional<DWORD>(0));
  }
  const std::vector<unsigned char> changed = game.DataFileNow();
  ASSERT_NE(changed, game.Generated().bytes);
  // With it, every index would be built from it.
  ASSERT_TRUE(std::filesystem::remove(game.DataFilePath() + ".original"));

  e2e::Scenario second("second-folder");
  second.WriteSettingsFile(e2e::FirstLaunchSettings(e2e::kRegisteredInstallDir));
  e2e::Driver& driver = second.NewRun();
  ASSERT_TRUE(driver.Start());
  ASSERT_TRUE(driver.WaitForMainWindow(30s));
  driver.ClickButton(IDC_APPLY_SETTINGS);
  ASSERT_TRUE(driver.AnswerBoxesUntil("Done", 60s));
  EXPECT_EQ(e2e::CaptionsAndTexts(driver.TakeNewBoxes()),
            (e2e::ShownBoxes{
                {"durodivavu", e2e::kDataFileShown},
                {"First modification", "Creating rune index..."},
                {"First modification", "Creating weapon index (conditions)..."},
                {"First modification", "Creating quest index..."},
                {"Error",
                 "Varnok.dat has already been changed, so these index files were not built and their values were "
                 "left unchanged:\n\nspelld.dat (Varnok.dat holds 200 %)\nspelld2.dat (Varnok.dat holds 200 %)\n"
                 "weapond.dat (Varnok.dat holds 300 %)\n\nBuilding them now would record changed values as the "
                 "originals. Start AotW Durodivavu in the folder that holds the index files of your earlier run (or "
                 "put those files beside it), or restore the game's original Varnok.dat."},
                {"Done", e2e::kAppliedText}}));
  driver.ClickButton(IDCANCEL);
  EXPECT_EQ(driver.WaitForExit(20s), std::optional<DWORD>(0));

  const std::vector<std::string> files = second.Files();
  for (const char* index : {testdata::kSpellDamageIndex, testdata::kSpecialSpellIndex, testdata::kWeaponDamageIndex}) {
    EXPECT_EQ(std::count(files.begin(), files.end(), index), 0) << index;
  }
  for (const char* index : {testdata::kRuneCostIndex, testdata::kWeaponConditionIndex, testdata::kQuestXpIndex}) {
    EXPECT_EQ(std::count(files.begin(), files.end(), index), 1) << index;
  }
  EXPECT_EQ(game.DataFileNow(), changed);  // the first-use run scales nothing, and 100 % is what it holds
}

}  // namespace
