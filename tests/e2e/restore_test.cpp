// The restore as a player chooses it from the window's system menu with the keyboard: after an
// Apply has kept the game's own data file beside it and a second one has changed the game, the
// item asks first and, answered Yes, puts the kept copy back byte for byte; then it asks whether
// to show the game's values in the window, and No leaves the window's settings.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/game_installation.h"
#include "tests/e2e/scenario.h"
#include "tests/support/expected_texts.h"
#include "tests/support/script_data_builder.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kRestoreQuestion =
    "Put the game's original Varnok.dat back? Every change made to the game's data file since its copy was kept is "
    "undone; the settings in this window stay as they are.";
// One box once the file is back: what happened, and whether to show the game's values.
constexpr const char* kImportQuestion =
    "The game's original Varnok.dat has been restored: the game holds its own values again. Show them in this "
    "window? Yes imports them, as \"Import settings from AotW\" does; No keeps the window's settings as they are, "
    "for your next Apply.";

TEST(Restore, SystemMenuItemAnsweredYesPutsTheKeptCopyBackByteForByte) {
  const e2e::GameInstallation game(e2e::kRegisteredInstallDir, 8u << 20, e2e::Registration::Registered);
  ASSERT_TRUE(game.Ready());
  const std::string keptCopy = game.DataFilePath() + ".original";
  e2e::Scenario scenario;
  scenario.WriteSettingsFile(e2e::FirstLaunchSettings(e2e::kRegisteredInstallDir));
  e2e::Driver& driver = scenario.NewRun();
  ASSERT_TRUE(driver.Start());
  ASSERT_TRUE(driver.WaitForMainWindow(30s));

  // The first Apply keeps the game's own file and records the originals, the second scales them.
  driver.ClickButton(IDC_APPLY_SETTINGS);
  ASSERT_TRUE(driver.AnswerBoxesUntil("Done", 60s));
  ASSERT_EQ(testdata::ReadFile(keptCopy), game.Generated().bytes);
  ASSERT_TRUE(driver.SetText(IDC_EDIT_RUNE_DAMAGE, "200"));
  ASSERT_TRUE(driver.SetText(IDC_EDIT_WEAPON_DAMAGE, "300"));
  ASSERT_TRUE(driver.SetText(IDC_EDIT_QUEST_XP, "50"));
  driver.ClickButton(IDC_APPLY_SETTINGS);
  ASSERT_TRUE(driver.AnswerBoxesUntil("Done", 60s));
  ASSERT_NE(game.DataFileNow(), game.Generated().bytes);
  driver.TakeNewBoxes();

  // Yes to the restore, No to showing the game's values in the window.
  driver.AnswerQuestions({e2e::Answer::Yes, e2e::Answer::No});
  ASSERT_TRUE(driver.ChooseSystemMenuItem(e2e::kRestoreItemFromEnd, 10s));
  ASSERT_TRUE(driver.AnswerBoxesUntil("Restore", 30s));
  ASSERT_TRUE(driver.AnswerBoxesUntil("Restore", 30s));
  EXPECT_EQ(e2e::CaptionsAndTexts(driver.TakeNewBoxes()),
            (e2e::ShownBoxes{{"Restore", kRestoreQuestion}, {"Restore", kImportQuestion}}));
  const std::vector<unsigned char> restored = game.DataFileNow();
  EXPECT_EQ(restored, testdata::ReadFile(keptCopy));
  EXPECT_EQ(restored, game.Generated().bytes);
  // The window keeps the settings the game no longer holds, for the next Apply.
  EXPECT_EQ(driver.Text(IDC_EDIT_RUNE_DAMAGE), "200");

  driver.ClickButton(IDCANCEL);
  EXPECT_EQ(driver.WaitForExit(20s), std::optional<DWORD>(0));
}

}  // namespace
