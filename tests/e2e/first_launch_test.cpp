// A first launch as a player meets it: the welcome box and, when the game is not registered, the
// registry box, both before the window shows; the window then shows the installation directory.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <optional>

#include "res/resource.h"
#include "tests/e2e/game_installation.h"
#include "tests/e2e/scenario.h"
#include "tests/support/expected_texts.h"
#include "tests/support/script_data_builder.h"

namespace {

using namespace std::chrono_literals;

// Compared whole with the text read from the box, line breaks included, so a change of wording in
// the program has to be made here as well.
const char* const kWelcomeText =
    "First launch or new AdW Durodivavu version.\n\n"
    "If you modified your AotW settings with a previous version,\n"
    "please select \"Import settings from AotW\" in order to\n"
    "restore your previous values.";
const char* const kRegistryKeyMissingText =
    "AotW registry key could not be found - did you install Ashes of the Wyrm?\n"
    "If so, please select the installation directory manually.";

TEST(FirstLaunch, GreetsBeforeTheWindowShowsAndFindsTheInstallationDirectory) {
  struct Case {
    const char* name;
    e2e::Registration registration;
    // Compared as a whole list: number, order, captions and texts must all match.
    e2e::ShownBoxes boxes;
    const char* installDir;
  };
  const Case cases[] = {
      {"registered", e2e::Registration::Registered, {{"Welcome", kWelcomeText}}, e2e::kRegisteredInstallDir},
      {"not registered",
       e2e::Registration::NotRegistered,
       {{"Welcome", kWelcomeText}, {"Error", kRegistryKeyMissingText}},
       e2e::kFallbackInstallDir},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew in each round, so its destructor removes the data file and the registry value
    // before the next case sets up its own state. The size is 8 shifted left by 20, 8,388,608
    // bytes.
    const e2e::GameInstallation game(e2e::kRegisteredInstallDir, 8u << 20, c.registration);
    ASSERT_TRUE(game.Ready());
    e2e::Scenario scenario(c.name);
    e2e::Driver& driver = scenario.NewRun();
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.WaitForMainWindow(30s));

    const std::vector<e2e::Driver::SeenBox> boxes = driver.TakeNewBoxes();
    EXPECT_EQ(e2e::CaptionsAndTexts(boxes), c.boxes);
    // The flag was recorded when the box appeared, so the order of box and window can still be
    // checked now that the window shows.
    for (const auto& box : boxes) EXPECT_FALSE(box.mainWindowShowing) << box.caption;
    EXPECT_EQ(driver.Text(IDC_INSTALL_DIR), c.installDir);

    driver.ClickButton(IDCANCEL);
    EXPECT_EQ(driver.WaitForExit(20s), std::optional<DWORD>(0));
    // The directory found at the start must also be the one saved, which differs between the two
    // cases.
    EXPECT_EQ(scenario.SettingsFile(), e2e::WindowsTextLines(e2e::FirstLaunchSettings(c.installDir)));
  }
}

// Over a game another run changed, the window asks once it shows whether to show the game's
// settings; Yes imports them, and nothing is written.
TEST(FirstLaunch, OverAChangedGameAsksOnceTheWindowShowsAndYesImportsTheGamesSettings) {
  const e2e::GameInstallation game(e2e::kRegisteredInstallDir, 8u << 20, e2e::Registration::Registered);
  ASSERT_TRUE(game.Ready());
  std::vector<unsigned char> changed = game.Generated().bytes;
  changed[static_cast<std::size_t>(game.Generated().valuePositions.at("LP_PER_LEVEL"))] = 25;
  testdata::WriteFile(game.DataFilePath(), changed);
  e2e::Scenario scenario;
  e2e::Driver& driver = scenario.NewRun();
  driver.AnswerQuestions({e2e::Answer::Yes});
  ASSERT_TRUE(driver.Start());
  ASSERT_TRUE(driver.WaitForMainWindow(30s));
  // Import's box may have come and been answered on the way to the window.
  const auto imported = [&] {
    for (const e2e::Driver::SeenBox& box : driver.Boxes()) {
      if (box.caption == "Done") return true;
    }
    return false;
  };
  if (!imported()) ASSERT_TRUE(driver.AnswerBoxesUntil("Done", 30s));

  const std::vector<e2e::Driver::SeenBox> boxes = driver.TakeNewBoxes();
  EXPECT_EQ(e2e::CaptionsAndTexts(boxes), (e2e::ShownBoxes{{"Welcome", kWelcomeText},
                                                           {"First launch", testdata::kFirstLaunchImportQuestion},
                                                           {"Done", testdata::kImportDoneText}}));
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_FALSE(boxes[0].mainWindowShowing);
  EXPECT_TRUE(boxes[1].mainWindowShowing) << "the question stands over the window";
  EXPECT_EQ(driver.Text(IDC_EDIT_SKILL_POINTS), "25");
  EXPECT_EQ(game.DataFileNow(), changed);

  driver.ClickButton(IDCANCEL);
  EXPECT_EQ(driver.WaitForExit(20s), std::optional<DWORD>(0));
}

}  // namespace
