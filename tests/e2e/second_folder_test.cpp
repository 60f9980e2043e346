// The program started in a second working folder after an Apply in the first: the data file is
// already changed, but the first Apply kept the game's own file beside it, so every index there is
// built from that, and records the originals as the first folder's do.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/expected_boxes.h"
#include "tests/e2e/game_installation.h"
#include "tests/e2e/scenario.h"
#include "tests/support/expected_texts.h"
#include "tests/support/index_files.h"

namespace {

using namespace std::chrono_literals;

TEST(SecondFolder, AnApplyThereRecordsNoChangedValuesAsTheOriginals) {
  const e2e::GameInstallation game(e2e::kRegisteredInstallDir, 8u << 20, e2e::Registration::Registered);
  ASSERT_TRUE(game.Ready());
  std::vector<std::string> firstIndexes;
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
    for (const char* index : testdata::kIndexFiles) firstIndexes.push_back(testdata::ReadIndex((first.Folder() / index).string()));
  }
  const std::vector<unsigned char> changed = game.DataFileNow();
  ASSERT_NE(changed, game.Generated().bytes);

  e2e::Scenario second("second-folder");
  second.WriteSettingsFile(e2e::FirstLaunchSettings(e2e::kRegisteredInstallDir));
  e2e::Driver& driver = second.NewRun();
  ASSERT_TRUE(driver.Start());
  ASSERT_TRUE(driver.WaitForMainWindow(30s));
  driver.ClickButton(IDC_APPLY_SETTINGS);
  ASSERT_TRUE(driver.AnswerBoxesUntil("Done", 60s));
  e2e::ShownBoxes firstUse{{"durodivavu", e2e::kDataFileShown}};
  for (const auto& box : e2e::FirstUseBoxes()) firstUse.push_back(box);
  firstUse.push_back({"Done", e2e::kAppliedText});
  EXPECT_EQ(e2e::CaptionsAndTexts(driver.TakeNewBoxes()), firstUse);
  driver.ClickButton(IDCANCEL);
  EXPECT_EQ(driver.WaitForExit(20s), std::optional<DWORD>(0));

  for (std::size_t i = 0; i < std::size(testdata::kIndexFiles); ++i) {
    EXPECT_EQ(testdata::ReadIndex((second.Folder() / testdata::kIndexFiles[i]).string()), firstIndexes[i])
        << testdata::kIndexFiles[i];
  }
  // The first use there applies the window's first-launch 100 %: the game's own values again.
  EXPECT_EQ(game.DataFileNow(), game.Generated().bytes);
}

}  // namespace
