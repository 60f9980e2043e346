// "Show the game's state..." as a player chooses it from the window's system menu with the
// keyboard: one box, captioned "Game state", that tells the data file the window names and what
// to do about what is off, and no file written.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/game_installation.h"
#include "tests/e2e/remote_window.h"
#include "tests/e2e/scenario.h"
#include "tests/e2e/window_image.h"
#include "tests/support/expected_texts.h"

namespace {

using namespace std::chrono_literals;

TEST(GameState, SystemMenuItemShowsTheGamesStateInOneBoxAndWritesNothing) {
  const e2e::GameInstallation game(e2e::kRegisteredInstallDir, 8u << 20, e2e::Registration::Registered);
  ASSERT_TRUE(game.Ready());
  e2e::Scenario scenario;
  scenario.WriteSettingsFile(e2e::FirstLaunchSettings(e2e::kRegisteredInstallDir));
  const std::string settingsBefore = scenario.SettingsFile();
  const std::vector<std::string> filesBefore = scenario.Files();
  e2e::Driver& driver = scenario.NewRun();
  ASSERT_TRUE(driver.Start());
  ASSERT_TRUE(driver.WaitForMainWindow(30s));

  ASSERT_TRUE(driver.ChooseSystemMenuItem(e2e::kStatusItemFromEnd, 10s));
  const HWND box = driver.WaitForOpenBox("Game state", 30s);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(e2e::SaveWindowImage(box, e2e::ArtefactPath("game-state.bmp")));
  const std::string text = e2e::ReadMessageBox(box).text;
  const std::string fileLines = "Varnok.dat: " + game.DataFilePath() + "; Apply can open it for writing.\nIts size: " +
                                std::to_string(game.Generated().bytes.size()) + " bytes.\n";
  EXPECT_EQ(text.rfind(fileLines, 0), 0u) << text;
  // No Apply yet: no kept copy, no index file, and a line on what to do about it.
  EXPECT_NE(text.find("\nWhat to do:\n- "), std::string::npos) << text;
  ASSERT_TRUE(driver.AnswerBoxesUntil("Game state", 10s));
  EXPECT_EQ(driver.TakeNewBoxes().size(), 1u) << "the one box";

  EXPECT_EQ(game.DataFileNow(), game.Generated().bytes);
  EXPECT_EQ(scenario.Files(), filesBefore);
  EXPECT_EQ(scenario.SettingsFile(), settingsBefore);
  driver.ClickButton(IDCANCEL);
  EXPECT_EQ(driver.WaitForExit(20s), std::optional<DWORD>(0));
}

}  // namespace
