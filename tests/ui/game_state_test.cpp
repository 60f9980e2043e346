// The system menu's "Show the game's state...": the core's sentences about the game the window's
// edit names, in one information box, with no file written and no setting changed; a game that
// cannot be read gets Import's boxes and no state.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "patch/commands/command_texts.h"
#include "patch/commands/status_command.h"
#include "patch/datafile/data_file.h"
#include "res/resource.h"
#include "tests/support/expected_texts.h"
#include "tests/support/game_data.h"
#include "tests/support/installed_game.h"
#include "tests/support/recording_host.h"
#include "tests/support/script_data_builder.h"
#include "tests/ui/dialog_test.h"
#include "tests/ui/folder_snapshot.h"
#include "tests/ui/main_dialog_run.h"
#include "tests/ui/row_expectations.h"
#include "tests/ui/system_menu_items.h"

using namespace durodivavu;

namespace {

using Box = MainDialog::CapturedBox;

const testdata::GameData& Game() { return testdata::SmallGameData(); }

class GameState : public DialogTest {
 protected:
  std::string GameDir(const char* name) const { return (directory_.Path() / name).string(); }
};

TEST_F(GameState, ShowsTheCoresSentencesOnTheGameTheEditNamesAndWritesNothing) {
  // The settings file names one game; the player has typed the other's folder into the edit.
  testdata::InstallGame(GameDir("game"), Game().bytes);
  std::vector<unsigned char> other = Game().bytes;
  other.resize(other.size() + 4096, '\n');
  testdata::InstallGame(GameDir("other game"), other);
  SettingsLines file = RowsFromFile();
  file.installDir = GameDir("game");
  WriteSettings(file);
  const FolderSnapshot before = SnapshotOf(directory_.Path());

  EXPECT_EQ(RunDialog([&](MainDialog& d) {
              d.Type(IDC_INSTALL_DIR, GameDir("other game"));
              d.Type(kSkillPoints.edit, "33");
              ChooseSystemMenuItem(d, kStatusItemText);

              // What the command itself tells of the same files, with the window's settings.
              DurodivavuSettings settings = d.Settings();
              testdata::RecordingHost host;
              GameStatus status;
              ASSERT_EQ(GameStatusCommand(settings, host, status, kWindowStatusWords), CommandOutcome::Completed);
              ASSERT_TRUE(status.read);
              const std::string sentences = StatusSentences(status, kWindowStatusWords);
              EXPECT_NE(sentences.find(DataFilePath(GameDir("other game"))), std::string::npos) << sentences;
              EXPECT_NE(sentences.find(" " + std::to_string(other.size()) + " bytes"), std::string::npos) << sentences;
              // The game against the window, what was typed included.
              EXPECT_NE(sentences.find("Skill points per level up: the game holds 10, this window 33 (1 value): "
                                       "click Apply."),
                        std::string::npos)
                  << sentences;
              EXPECT_EQ(d.boxes, (std::vector<Box>{{sentences, kCaptionStatus, MB_OK, MB_ICONINFORMATION}}));

              // The window as it was, what was typed included.
              EXPECT_EQ(d.TextOf(kSkillPoints.edit), "33");
              EXPECT_EQ(d.TextOf(IDC_INSTALL_DIR), GameDir("other game"));
            }),
            std::nullopt);
  EXPECT_EQ(SnapshotOf(directory_.Path()), before);
}

TEST_F(GameState, AGameThatCannotBeReadGetsImportsBoxesAndNoState) {
  const std::vector<unsigned char> tooSmall(Game().bytes.begin(), Game().bytes.begin() + 4'000'000);
  struct Case {
    const char* name;
    const std::vector<unsigned char>* data;  // nullptr: no data file
    std::vector<Box> boxes;
    std::optional<UINT> exitCode;
  };
  const Case cases[] = {
      {"no data file", nullptr, {{kImportCannotOpen, kCaptionError}}, std::nullopt},
      {"a data file too small", &tooSmall, {{kImportCorrupt, kCaptionCritical}}, 1u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(GameDir("game"));
    if (c.data != nullptr) testdata::InstallGame(GameDir("game"), *c.data);
    SettingsLines file = RowsFromFile();
    file.installDir = GameDir("game");
    WriteSettings(file);
    const FolderSnapshot before = SnapshotOf(directory_.Path());
    EXPECT_EQ(RunDialog([&](MainDialog& d) {
                ChooseSystemMenuItem(d, kStatusItemText);
                std::vector<Box> shown = d.boxes;
                for (Box& box : shown) box.text = testdata::WithoutCause(box.text);
                EXPECT_EQ(shown, c.boxes);
              }),
              c.exitCode);
    EXPECT_EQ(SnapshotOf(directory_.Path()), before);
  }
}

}  // namespace
