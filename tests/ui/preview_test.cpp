// The system menu's "Preview Apply...": one list, with Apply's boxes before its writes as notes and
// what it would change, grouped by setting, which is what the Apply that follows changes, constant
// by constant; no file is written, no box pops up and the window keeps what was typed.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "patch/commands/command_texts.h"
#include "patch/datafile/data_file.h"
#include "res/resource.h"
#include "tests/support/expected_texts.h"
#include "tests/support/game_data.h"
#include "tests/support/installed_game.h"
#include "tests/support/changed_rows.h"
#include "tests/support/script_data_builder.h"
#include "tests/ui/dialog_test.h"
#include "tests/ui/folder_snapshot.h"
#include "tests/ui/main_dialog_run.h"
#include "tests/ui/row_expectations.h"
#include "tests/ui/system_menu_items.h"
#include "ui/preview_list.h"

using namespace durodivavu;

namespace {

using Box = MainDialog::CapturedBox;

const testdata::GameData& Game() { return testdata::SmallGameData(); }

class Preview : public DialogTest {
 protected:
  std::string InstallDir() const { return (directory_.Path() / "game").string(); }
  std::string DataFile() const { return testdata::DataFileOf(InstallDir()).string(); }
};

TEST_F(Preview, ListsWhatTheApplyThatFollowsChangesAndWritesNothing) {
  struct Case {
    const char* name;
    bool appliedBefore;  // the originals recorded and a copy of the game's file kept by a first Apply
  };
  const Case cases[] = {{"a first use", false}, {"after a first Apply", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(InstallDir());
    for (const char* index : testdata::kIndexFiles) std::filesystem::remove(index);
    testdata::InstallGame(InstallDir(), Game().bytes);
    SettingsLines file = RowsFromFile();
    file.installDir = InstallDir();
    WriteSettings(file);

    EXPECT_EQ(RunDialog([&](MainDialog& d) {
                if (c.appliedBefore) {
                  d.SendTo(IDC_APPLY_SETTINGS, BM_CLICK);
                  ASSERT_EQ(d.boxes.back(), (Box{testdata::kApplyDoneText, "Done"}));
                }
                // What the game holds, its own values or the window's applied by the first Apply.
                const auto held = [&](const auto& row, const char* own) {
                  return c.appliedBefore ? d.TextOf(row.edit) : std::string(own);
                };
                const std::string skill = held(kSkillPoints, "10"), kill = held(kXpPerKill, "100"), quest = held(kQuestXp, "100");
                d.Type(kSkillPoints.edit, "20");
                d.Type(kRuneDamage.edit, "200");
                d.Type(kQuestXp.edit, "50");
                d.Type(kXpPerKill.edit, "57");  // Apply writes a multiple of 10 and shows it
                const FolderSnapshot before = SnapshotOf(directory_.Path());
                const std::vector<unsigned char> dataBefore = testdata::ReadFile(DataFile());
                d.boxes.clear();

                ChooseSystemMenuItem(d, kPreviewItemText);
                EXPECT_EQ(SnapshotOf(directory_.Path()), before) << "nothing written";
                EXPECT_TRUE(d.boxes.empty()) << "a box popped up";
                ASSERT_EQ(d.lists.size(), 1u);
                const wingui::ListDialogContent& list = d.lists[0];
                EXPECT_EQ(list.title, "Preview");
                ASSERT_GE(list.headerLines.size(), 2u);
                EXPECT_EQ(list.headerLines[0], kPreviewNothingWritten);
                EXPECT_EQ(list.headerLines[1], ApplyWouldShowNote(DataFilePath(InstallDir()), nullptr)) << "Apply's first box";
                ASSERT_EQ(list.columns.size(), 4u);
                EXPECT_EQ(list.columns[0].title, "Setting");
                EXPECT_EQ(list.columns[1].title, "Name");
                EXPECT_EQ(list.columns[2].title, "Now");
                EXPECT_EQ(list.columns[3].title, "After");
                EXPECT_EQ(list.countText, PreviewCountText(list.rows.size()));
                EXPECT_TRUE(testdata::GroupedInTheWindowsOrder(list.rows));
                // A line for each setting Apply would change, with its count and values.
                const auto hasLine = [&](const std::string& line) {
                  return std::find(list.headerLines.begin(), list.headerLines.end(), line) != list.headerLines.end();
                };
                EXPECT_TRUE(hasLine("Skill points per level up: 1 value, from " + skill + " to 20"));
                EXPECT_TRUE(hasLine("Experience points per kill: 1 value, from " + kill + " % to 50 %"));
                const auto quests = std::count_if(list.rows.begin(), list.rows.end(),
                                                  [](const auto& row) { return row[0] == "Experience points per quest"; });
                EXPECT_TRUE(hasLine("Experience points per quest: " + std::to_string(quests) + " values, from " + quest +
                                    " % to 50 %"));
                // Each box Apply would show is a note, a first use's "Creating ..." among them.
                EXPECT_EQ(hasLine(ApplyWouldShowNote("Creating quest index...", "First modification")), !c.appliedBefore);
                // The window keeps what was typed, for the Apply that follows.
                EXPECT_EQ(d.TextOf(kXpPerKill.edit), "57");
                EXPECT_EQ(d.TextOf(kSkillPoints.edit), "20");

                d.SendTo(IDC_APPLY_SETTINGS, BM_CLICK);
                EXPECT_EQ(d.boxes.back(), (Box{testdata::kApplyDoneText, "Done"}));
                // The boxes before Apply's writes are the preview's notes, in order.
                ASSERT_FALSE(d.boxes.empty());
                std::vector<std::string> applyShowed;
                for (auto box = d.boxes.begin(); box + 1 != d.boxes.end(); ++box) {
                  applyShowed.push_back(ApplyWouldShowNote(box->text, box->caption == "(none)" ? nullptr : box->caption.c_str()));
                }
                EXPECT_EQ(std::vector<std::string>(list.headerLines.begin() + 1,
                                                   list.headerLines.begin() + 1 + static_cast<std::ptrdiff_t>(applyShowed.size())),
                          applyShowed);
                const testdata::Rows applied = testdata::ChangedRows(dataBefore, testdata::ReadFile(DataFile()));
                const auto [shown, changed] = testdata::AsChangedRows(list.rows, applied);
                EXPECT_EQ(shown, changed);
                EXPECT_GE(applied.size(), 20u) << "a first use applies the percentages too";
              }),
              std::nullopt);
  }
}

TEST_F(Preview, CountLineSaysHowManyConstantsApplyWouldChange) {
  const std::pair<std::size_t, const char*> cases[] = {
      {0, "Apply would change no constant."},
      {1, "Apply would change 1 constant."},
      {2, "Apply would change 2 constants."},
      {1234, "Apply would change 1234 constants."},
  };
  for (const auto& [changes, text] : cases) EXPECT_EQ(PreviewCountText(changes), text);
}

// Whatever Apply would do, the preview ends nothing: the list tells it, Apply's last box and what
// Apply would then do at its head.
TEST_F(Preview, AGameThatCannotBeReadGetsApplysBoxesAsNotesAndEndsNothing) {
  const std::vector<unsigned char> tooSmall(Game().bytes.begin(), Game().bytes.begin() + 4'000'000);
  struct Case {
    const char* name;
    const std::vector<unsigned char>* data;  // nullptr: no data file
    std::string lastBox;                       // Apply's, as a note
    const char* then;                          // the note after it
  };
  const Case cases[] = {
      {"no data file", nullptr, ApplyWouldShowNote(kApplyCannotOpen, "Fehler"), "Apply could not open Varnok.dat for writing"},
      {"a data file too small", &tooSmall, ApplyWouldShowNote(kApplyCorrupt, "Critical Error"), kApplyWouldEndNote},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(InstallDir());
    if (c.data != nullptr) testdata::InstallGame(InstallDir(), *c.data);
    SettingsLines file = RowsFromFile();
    file.installDir = InstallDir();
    WriteSettings(file);
    const FolderSnapshot before = SnapshotOf(directory_.Path());
    EXPECT_EQ(RunDialog([&](MainDialog& d) {
                ChooseSystemMenuItem(d, kPreviewItemText);
                EXPECT_TRUE(d.boxes.empty());
                ASSERT_EQ(d.lists.size(), 1u);
                const std::vector<std::string>& lines = d.lists[0].headerLines;
                ASSERT_GE(lines.size(), 3u);
                const auto last = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
                  return line.starts_with(c.lastBox);
                });
                ASSERT_NE(last, lines.end()) << c.lastBox;
                ASSERT_NE(last + 1, lines.end());
                EXPECT_TRUE((last + 1)->starts_with(c.then)) << *(last + 1);
                EXPECT_TRUE(d.lists[0].rows.empty());
              }),
              std::nullopt);
    EXPECT_EQ(SnapshotOf(directory_.Path()), before);
  }
}

}  // namespace
