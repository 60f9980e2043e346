// The system menu's "Preview Apply...": Apply's boxes before its writes, then the list of what it
// would change, which is what the Apply that follows changes, constant by constant; no file is
// written and the window keeps what was typed. A game that cannot be read gets Apply's boxes and
// no list.
#include <windows.h>

#include <gtest/gtest.h>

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
                d.Type(kSkillPoints.edit, "20");
                d.Type(kRuneDamage.edit, "200");
                d.Type(kQuestXp.edit, "50");
                d.Type(kXpPerKill.edit, "57");  // Apply writes a multiple of 10 and shows it
                const FolderSnapshot before = SnapshotOf(directory_.Path());
                const std::vector<unsigned char> dataBefore = testdata::ReadFile(DataFile());
                d.boxes.clear();

                ChooseSystemMenuItem(d, kPreviewItemText);
                EXPECT_EQ(SnapshotOf(directory_.Path()), before) << "nothing written";
                ASSERT_FALSE(d.boxes.empty());
                EXPECT_EQ(d.boxes.front(), (Box{DataFilePath(InstallDir()), "(none)"})) << "Apply's first box";
                ASSERT_EQ(d.lists.size(), 1u);
                const wingui::ListDialogContent& list = d.lists[0];
                EXPECT_EQ(list.title, "Preview");
                ASSERT_FALSE(list.headerLines.empty());
                EXPECT_EQ(list.headerLines[0], kPreviewNothingWritten);
                ASSERT_EQ(list.columns.size(), 3u);
                EXPECT_EQ(list.columns[0].title, "Name");
                EXPECT_EQ(list.columns[1].title, "Now");
                EXPECT_EQ(list.columns[2].title, "After");
                EXPECT_EQ(list.countText, PreviewCountText(list.rows.size()));
                // The window keeps what was typed, for the Apply that follows.
                EXPECT_EQ(d.TextOf(kXpPerKill.edit), "57");
                EXPECT_EQ(d.TextOf(kSkillPoints.edit), "20");

                const std::size_t previewBoxes = d.boxes.size();
                d.SendTo(IDC_APPLY_SETTINGS, BM_CLICK);
                EXPECT_EQ(d.boxes.back(), (Box{testdata::kApplyDoneText, "Done"}));
                // The boxes before Apply's writes are the preview's, in order.
                ASSERT_GE(d.boxes.size(), 2 * previewBoxes);
                EXPECT_EQ(std::vector<Box>(d.boxes.begin() + static_cast<std::ptrdiff_t>(previewBoxes),
                                           d.boxes.begin() + static_cast<std::ptrdiff_t>(2 * previewBoxes)),
                          std::vector<Box>(d.boxes.begin(), d.boxes.begin() + static_cast<std::ptrdiff_t>(previewBoxes)));
                const std::vector<std::vector<std::string>> applied =
                    testdata::ChangedRows(dataBefore, testdata::ReadFile(DataFile()));
                EXPECT_EQ(list.rows, applied);
                EXPECT_GE(applied.size(), c.appliedBefore ? 20u : 1u) << "the percentages only once recorded";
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

TEST_F(Preview, AGameThatCannotBeReadGetsApplysBoxesAndNoList) {
  const std::vector<unsigned char> tooSmall(Game().bytes.begin(), Game().bytes.begin() + 4'000'000);
  struct Case {
    const char* name;
    const std::vector<unsigned char>* data;  // nullptr: no data file
    std::optional<UINT> exitCode;
    std::string lastBox;
  };
  const Case cases[] = {
      {"no data file", nullptr, std::nullopt, kApplyCannotOpen},
      {"a data file too small", &tooSmall, 1u, kApplyCorrupt},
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
                ASSERT_FALSE(d.boxes.empty());
                EXPECT_EQ(d.boxes.back().text, c.lastBox);
                EXPECT_TRUE(d.lists.empty());
              }),
              c.exitCode);
    EXPECT_EQ(SnapshotOf(directory_.Path()), before);
  }
}

}  // namespace
