// A first launch over a game that another run already changed: after the welcome, and once the
// window shows, the window offers to show the game's settings (No the default), since the next
// Apply would write the first-launch values over them. A game that holds those values, cannot be
// read or is no data file gets no question, and a settings file of the current format none.
#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/expected_texts.h"
#include "tests/support/game_data.h"
#include "tests/support/installed_game.h"
#include "tests/support/script_data_builder.h"
#include "tests/ui/dialog_test.h"
#include "tests/ui/main_dialog_run.h"
#include "tests/ui/row_expectations.h"

using namespace durodivavu;

namespace {

using Box = MainDialog::CapturedBox;

const Box kWelcome{"First launch or new AdW Durodivavu version.\n\nIf you modified your AotW settings with a previous "
                   "version,\nplease select \"Import settings from AotW\" in order to\nrestore your previous values.",
                   "Welcome"};
const Box kQuestion{testdata::kFirstLaunchImportQuestion, "First launch", MB_YESNO, MB_ICONQUESTION | MB_DEFBUTTON2};
const Box kImported{testdata::kImportDoneText, "Done"};

const testdata::GameData& Game() { return testdata::SmallGameData(); }

// The game after another run applied 20 skill and 18 health points.
std::vector<unsigned char> ChangedGame() {
  std::vector<unsigned char> bytes = Game().bytes;
  bytes[static_cast<std::size_t>(Game().valuePositions.at("LP_PER_LEVEL"))] = 20;
  bytes[static_cast<std::size_t>(Game().valuePositions.at("HP_PER_LEVEL"))] = 18;
  return bytes;
}

class FirstLaunch : public DialogTest {
 protected:
  std::string InstallDir() const { return (directory_.Path() / "game").string(); }
};

TEST_F(FirstLaunch, OverAChangedGameOffersTheGamesSettingsAfterTheWelcomeAndImportsThemOnYes) {
  const std::vector<unsigned char> changed = ChangedGame();
  const std::vector<unsigned char> tooSmall(changed.begin(), changed.begin() + 4'000'000);
  struct Case {
    const char* name;
    const std::vector<unsigned char>* data;      // nullptr: no data file
    std::optional<std::string> settingsFile;     // its first line; nullopt: none
    std::deque<int> answers;
    std::vector<Box> boxes;
    bool imported;
  };
  const Case cases[] = {
      {"a changed game, No", &changed, std::nullopt, {IDNO}, {kWelcome, kQuestion}, false},
      {"a changed game, Yes", &changed, std::nullopt, {IDYES}, {kWelcome, kQuestion, kImported}, true},
      {"a settings file of another format", &changed, "7777", {IDNO}, {kWelcome, kQuestion}, false},
      {"a game at the first-launch values", &Game().bytes, std::nullopt, {}, {kWelcome}, false},
      {"no data file", nullptr, std::nullopt, {}, {kWelcome}, false},
      {"a data file too small", &tooSmall, std::nullopt, {}, {kWelcome}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(InstallDir());
    std::filesystem::remove("adw.ini");
    if (c.data != nullptr) testdata::InstallGame(InstallDir(), *c.data);
    if (c.settingsFile) WriteSettings(std::vector<std::string>{*c.settingsFile, "0"});

    MainDialog dialog([&](MainDialog& d) {
      // The question came before the scenario, with the window showing.
      EXPECT_EQ(d.boxes, c.boxes);
      EXPECT_TRUE(d.answers.empty()) << "a question was not asked";
      EXPECT_EQ(d.TextOf(IDC_INSTALL_DIR), InstallDir());
      ExpectRow(d, kSkillPoints, c.imported ? 20 : 10);
      ExpectRow(d, kHealthPoints, c.imported ? 18 : 12);
    });
    dialog.RegisterGame(InstallDir());
    dialog.answers = c.answers;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.exitCode, std::nullopt);
    if (c.data != nullptr) EXPECT_EQ(testdata::ReadFile(testdata::DataFileOf(InstallDir()).string()), *c.data);
  }
}

TEST_F(FirstLaunch, ASettingsFileOfTheCurrentFormatIsNoFirstLaunchAndAsksNothing) {
  testdata::InstallGame(InstallDir(), ChangedGame());
  SettingsLines file;
  file.installDir = InstallDir();
  WriteSettings(file);
  EXPECT_EQ(RunDialog([](MainDialog& d) {
              EXPECT_TRUE(d.boxes.empty());
              ExpectRow(d, kSkillPoints, 10);
            }),
            std::nullopt);
}

}  // namespace
