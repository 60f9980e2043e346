// The restore of the Game menu and the system menu: the question it asks first, and the kept copy
// of the game's data file put back or left, on a game installed in the test's working directory.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "patch/commands/command_texts.h"
#include "patch/datafile/changes_record.h"
#include "res/resource.h"
#include "tests/support/expected_texts.h"
#include "tests/support/game_data.h"
#include "tests/support/installed_game.h"
#include "tests/support/script_data_builder.h"
#include "tests/ui/dialog_test.h"
#include "tests/ui/main_dialog_run.h"
#include "tests/ui/row_expectations.h"
#include "tests/ui/system_menu_items.h"

using namespace durodivavu;

namespace {

using Box = MainDialog::CapturedBox;

const Box kQuestion{"Put the game's original Varnok.dat back? Every change made to the game's data file since its "
                    "copy was kept is undone; the settings in this window stay as they are.",
                    "Restore", MB_YESNO, MB_DEFBUTTON2};
// After a restore, one box: what happened, and, for the window's settings are the player's, whether
// to show the game's values, No the default.
const Box kImportQuestion{"The game's original Varnok.dat has been restored: the game holds its own values again. "
                          "Show them in this window? Yes imports them, as \"Import settings from AotW\" does; No keeps "
                          "the window's settings as they are, for your next Apply.",
                          "Restore", MB_YESNO, MB_ICONQUESTION | MB_DEFBUTTON2};
const Box kImported{testdata::kImportDoneText, "Done"};

const testdata::GameData& Game() { return testdata::SmallGameData(); }

// From the menu bar; the system menu's item is the same command (menus_test.cpp).
void ChooseRestore(MainDialog& d) { ChooseMenuBarItem(d, 0, "&Restore the game's original Varnok.dat..."); }

class Restore : public DialogTest {
 protected:
  std::string InstallDir() const { return (directory_.Path() / "game").string(); }
  std::string DataFile() const { return testdata::DataFileOf(InstallDir()).string(); }
  std::string KeptCopy() const { return DataFile() + ".original"; }

  // The game as an Apply leaves it: other values, the same version as the game's own file.
  static std::vector<unsigned char> ChangedGame() {
    std::vector<unsigned char> bytes = Game().bytes;
    for (const char* name : {"LP_PER_LEVEL", "SPL_DAMAGE_INSTANTFIRESTORM", "XP_QUEST5"}) {
      bytes[Game().valuePositions.at(name)] ^= 0x5A;
    }
    return bytes;
  }
};

// It looks first: without a kept copy there is nothing to ask, and the box says how to give the
// game its own values back all the same.
TEST_F(Restore, AsksFirstThenPutsTheKeptCopyBackOnlyWhenEveryQuestionIsAnsweredYes) {
  // Another version: a byte of a name, outside every value, is not the game's own.
  std::vector<unsigned char> otherVersion = Game().bytes;
  otherVersion[static_cast<std::size_t>(Game().valuePositions.at("XP_QUEST5") - 30)] = 'Q';
  const std::vector<unsigned char> changed = ChangedGame();
  const std::vector<unsigned char> cutShort(changed.begin(), changed.begin() + 6'000'000);
  const Box cutShortQuestion{RestoreCutShortQuestion(static_cast<std::int64_t>(Game().bytes.size()), 6'000'000),
                             "Restore", MB_YESNO, MB_DEFBUTTON2};
  const Box otherVersionQuestion{RestoreOtherVersionQuestion(static_cast<std::int64_t>(otherVersion.size()),
                                                             static_cast<std::int64_t>(changed.size())),
                                 "Restore", MB_YESNO, MB_DEFBUTTON2};
  const Box noKeptCopy{kRestoreNoKeptCopy, "Error"};
  const Box otherVersionRefused{kRestoreOtherVersionRefused, "Error"};

  struct Case {
    const char* name;
    const std::vector<unsigned char>* kept;  // nullptr: none beside the data file
    std::deque<int> answers;
    std::vector<Box> boxes;
    bool restored;
    const std::vector<unsigned char>* data = nullptr;  // the game's data file, when not `changed`
    bool imported = false;  // the game's values shown in the window
  };
  const Case cases[] = {
      {"No: nothing more", &Game().bytes, {IDNO}, {kQuestion}, false},
      {"Yes, and No to showing the game's values", &Game().bytes, {IDYES, IDNO},
       {kQuestion, kImportQuestion}, true},
      {"Yes, and Yes to showing the game's values", &Game().bytes, {IDYES, IDYES},
       {kQuestion, kImportQuestion, kImported}, true, nullptr, true},
      {"without a kept copy", nullptr, {}, {noKeptCopy}, false},
      {"Yes, and Yes to another version", &otherVersion, {IDYES, IDYES, IDNO},
       {kQuestion, otherVersionQuestion, kImportQuestion}, true},
      {"Yes, and No to another version", &otherVersion, {IDYES, IDNO},
       {kQuestion, otherVersionQuestion, otherVersionRefused}, false},
      {"Yes to a data file cut short", &Game().bytes, {IDYES, IDNO}, {cutShortQuestion, kImportQuestion},
       true, &cutShort},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<unsigned char>& data = c.data != nullptr ? *c.data : changed;
    testdata::InstallGame(InstallDir(), data);
    std::filesystem::remove(KeptCopy());
    std::filesystem::remove(ChangesRecordPath(DataFile()));  // a game as no run of this program left it
    if (c.kept != nullptr) testdata::WriteFile(KeptCopy(), *c.kept);
    SettingsLines file;
    file.installDir = InstallDir();
    WriteSettings(file);
    const std::vector<std::string> settingsBefore = ReadSettings();

    EXPECT_EQ(RunDialog([&](MainDialog& d) {
                d.Type(kSkillPoints.edit, "33");  // not saved yet
                d.answers = c.answers;
                ChooseRestore(d);
                EXPECT_EQ(d.boxes, c.boxes);
                EXPECT_TRUE(d.answers.empty()) << "a question was not asked";
                // The window's settings stay as they were, the one typed in too, unless the player
                // asked for the game's values, which Import shows as its button does.
                if (c.imported) {
                  ExpectRow(d, kSkillPoints, 10);
                  ExpectRow(d, kRuneDamage, 100);
                } else {
                  EXPECT_EQ(d.TextOf(kSkillPoints.edit), "33");
                  EXPECT_EQ(d.Settings().m_nSkillPoints, 33);
                }
                EXPECT_EQ(d.TextOf(IDC_INSTALL_DIR), InstallDir());
              }),
              std::nullopt);

    EXPECT_EQ(testdata::ReadFile(DataFile()), c.restored ? *c.kept : data);
    if (c.kept != nullptr) {
      EXPECT_EQ(testdata::ReadFile(KeptCopy()), *c.kept);
    }
    EXPECT_EQ(ReadSettings(), settingsBefore);  // neither a restore nor an import saves anything
  }
}

}  // namespace
