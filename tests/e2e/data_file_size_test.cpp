// Data files of the two smaller size classes as the real program meets them: one too small to be
// the game ends the program at once, one without the add-on is worked on in compatibility mode.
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

namespace {

using namespace std::chrono_literals;

const char* const kCompatibilityWarning =
    "Varnok II without AotW found - compatibility mode active.\n\n"
    "Please note:\n\n"
    "- The mana consumption of scrolls will be as high / low as for runes, the\n"
    "separate scroll setting will be ignored.\n\n"
    "- The multiplier for purchase / selling prices will be set to 0.15 when loading the AotW default template "
    "(however, the actual default value for V2 is 0.25).";

// A settings file from an earlier run, so that no first-launch box comes in between. Its skill
// points are read as 20 but would be written back as "20": a rewrite would show.
std::vector<std::string> EarlierSettings() {
  std::vector<std::string> lines = e2e::FirstLaunchSettings(e2e::kRegisteredInstallDir);
  lines[2] = "020";
  return lines;
}

TEST(DataFileSize, BelowFiveMillionBytesEndsTheProgramWithCode1AndLeavesTheSettings) {
  struct Case {
    const char* name;
    int button;
    e2e::ShownBoxes boxes;
  };
  const Case cases[] = {
      {"Apply",
       IDC_APPLY_SETTINGS,
       {{"durodivavu", e2e::kDataFileShown},
        {"Critical Error", "Corrupt Varnok.dat found (< 5 MB). AotW Durodivavu is shutting down."}}},
      {"Import",
       IDC_IMPORT_SETTINGS,
       {{"Critical Error", "Corrupt Varnok.dat found (< 5 MB). AotW customizer is shutting down."}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const e2e::GameInstallation game(e2e::kRegisteredInstallDir, 4'999'999, e2e::Registration::NotRegistered);
    ASSERT_TRUE(game.Ready());
    e2e::Scenario scenario(c.name);
    scenario.WriteSettingsFile(EarlierSettings());
    const std::string settingsBefore = scenario.SettingsFile();

    e2e::Driver& driver = scenario.NewRun();
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.WaitForMainWindow(30s));
    EXPECT_TRUE(driver.TakeNewBoxes().empty());
    driver.ClickButton(c.button);
    EXPECT_EQ(driver.WaitForExit(30s), std::optional<DWORD>(1));
    EXPECT_EQ(e2e::CaptionsAndTexts(driver.TakeNewBoxes()), c.boxes);

    EXPECT_EQ(scenario.SettingsFile(), settingsBefore);
    EXPECT_EQ(scenario.Files(), std::vector<std::string>{"adw.ini"});  // no index file begun
    EXPECT_TRUE(game.DataFileNow() == game.Generated().bytes);
  }
}

TEST(DataFileSize, BelowSevenMillionBytesWarnsOnApplyAndOnImport) {
  const e2e::GameInstallation game(e2e::kRegisteredInstallDir, 6'999'999, e2e::Registration::NotRegistered);
  ASSERT_TRUE(game.Ready());
  e2e::Scenario scenario;
  scenario.WriteSettingsFile(EarlierSettings());
  e2e::Driver& driver = scenario.NewRun();
  ASSERT_TRUE(driver.Start());
  ASSERT_TRUE(driver.WaitForMainWindow(30s));
  // Without the add-on the scroll setting is neither written nor read.
  ASSERT_TRUE(driver.SetText(IDC_EDIT_SCROLL_MANA, "9"));

  driver.ClickButton(IDC_APPLY_SETTINGS);
  ASSERT_TRUE(driver.AnswerBoxesUntil("Done", 60s));
  e2e::ShownBoxes apply = {{"durodivavu", e2e::kDataFileShown}, {"Warning", kCompatibilityWarning}};
  for (const auto& box : e2e::FirstUseBoxes()) apply.push_back(box);
  apply.emplace_back("Done", e2e::kAppliedText);
  EXPECT_EQ(e2e::CaptionsAndTexts(driver.TakeNewBoxes()), apply);
  const std::vector<unsigned char> bytes = game.DataFileNow();
  EXPECT_EQ(e2e::ValueOf(game.Generated(), bytes, "LP_PER_LEVEL"), 20);
  EXPECT_EQ(e2e::ValueOf(game.Generated(), bytes, "SPL_COST_SCROLL"), game.Generated().originals.at("SPL_COST_SCROLL"));

  driver.ClickButton(IDC_IMPORT_SETTINGS);
  ASSERT_TRUE(driver.AnswerBoxesUntil("Done", 30s));
  EXPECT_EQ(e2e::CaptionsAndTexts(driver.TakeNewBoxes()),
            (e2e::ShownBoxes{{"Warning", kCompatibilityWarning}, {"Done", e2e::kImportedText}}));
  EXPECT_EQ(driver.Text(IDC_EDIT_SCROLL_MANA), "9");
  EXPECT_EQ(driver.Text(IDC_EDIT_SKILL_POINTS), "20");

  driver.CloseWindow();
  EXPECT_EQ(driver.WaitForExit(20s), std::optional<DWORD>(0));
}

}  // namespace
