// "Preview Apply..." as a player chooses it from the window's system menu with the keyboard: after
// a first Apply and new percentages typed in, one list over the window, no box: Apply's boxes as
// notes at its head, a line for each setting it would change, every constant grouped by setting
// with its value now and after, a count and a Close button; Esc closes it, nothing was written,
// and the Apply that follows changes exactly what the list showed.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/game_installation.h"
#include "tests/e2e/remote_window.h"
#include "tests/e2e/scenario.h"
#include "tests/e2e/window_image.h"
#include "tests/support/changed_rows.h"
#include "tests/support/script_data_builder.h"
#include "wingui/list_dialog.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kNothingWritten = "This was a preview of Apply: nothing was written.";

// Names only, in the order the system lists them, without going into subfolders. The iterator
// throws when the folder does not exist, which fails the test.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

TEST(Preview, SystemMenuItemListsWhatTheNextApplyChangesOverTheWindowAndWritesNothing) {
  const e2e::GameInstallation game(e2e::kRegisteredInstallDir, 8u << 20, e2e::Registration::Registered);
  ASSERT_TRUE(game.Ready());
  e2e::Scenario scenario;
  // Written before the program starts, and naming the same installation directory as the game
  // above.
  scenario.WriteSettingsFile(e2e::FirstLaunchSettings(e2e::kRegisteredInstallDir));
  e2e::Driver& driver = scenario.NewRun();
  ASSERT_TRUE(driver.Start());
  ASSERT_TRUE(driver.WaitForMainWindow(30s));

  driver.ClickButton(IDC_APPLY_SETTINGS);
  // The first Apply has to be over before the file is read into dataBefore, or its own writes
  // would count as the preview's.
  ASSERT_TRUE(driver.AnswerBoxesUntil("Done", 60s));
  ASSERT_TRUE(driver.SetText(IDC_EDIT_RUNE_DAMAGE, "200"));
  ASSERT_TRUE(driver.SetText(IDC_EDIT_WEAPON_DAMAGE, "300"));
  ASSERT_TRUE(driver.SetText(IDC_EDIT_QUEST_XP, "50"));
  // Takes the first Apply's boxes off the list, so that the emptiness check below sees only what
  // the preview brings up.
  driver.TakeNewBoxes();
  // Serves twice: it must equal the file after the preview, and it is the base against which the
  // second Apply's changes are worked out.
  const std::vector<unsigned char> dataBefore = game.DataFileNow();
  const fs::path gameFolder = fs::path(game.DataFilePath()).parent_path();
  const std::vector<std::string> gameFilesBefore = FilesIn(gameFolder);
  const std::vector<std::string> filesBefore = scenario.Files();
  const std::string settingsBefore = scenario.SettingsFile();

  ASSERT_TRUE(driver.ChooseSystemMenuItem(e2e::kPreviewItemFromEnd, 10s));
  const HWND list = driver.WaitForDialog("Preview", 60s);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(driver.TakeNewBoxes().empty()) << "a box popped up";
  EXPECT_TRUE(e2e::SaveWindowImage(list, e2e::ArtefactPath("preview.bmp")));

  EXPECT_EQ(::GetWindow(list, GW_OWNER), driver.MainWindow());
  EXPECT_FALSE(::IsWindowEnabled(driver.MainWindow())) << "modal to the window";
  RECT listRect{};
  RECT mainRect{};
  ::GetWindowRect(list, &listRect);
  ::GetWindowRect(driver.MainWindow(), &mainRect);
  // left + right is twice the centre, so a difference of 1 is half a pixel, which cannot be
  // avoided when one width is odd and the other even. A window from 0 to 801 gives 801, a list
  // from 200 to 600 gives 800.
  EXPECT_LE(std::abs((listRect.left + listRect.right) - (mainRect.left + mainRect.right)), 1);
  EXPECT_LE(std::abs((listRect.top + listRect.bottom) - (mainRect.top + mainRect.bottom)), 1);

  const std::string header = e2e::RemoteText(::GetDlgItem(list, wingui::kListDialogHeaderId));
  // rfind with position 0 can match only at the start, so this checks that the header begins with
  // these two lines.
  EXPECT_EQ(header.rfind(std::string(kNothingWritten) + "\r\nApply would show: " + game.DataFilePath() + "\r\n", 0), 0u)
      << header;
  EXPECT_NE(header.find("\r\nRune / scroll damage: "), std::string::npos) << header;
  EXPECT_EQ(e2e::RemoteText(::GetDlgItem(list, IDCANCEL)), "Close");
  // Read in full while the list is open; the rows are compared with the second Apply long after
  // the window is gone.
  const e2e::ListViewContents shown = e2e::RemoteListView(::GetDlgItem(list, wingui::kListDialogListId));
  EXPECT_EQ(shown.columns, (std::vector<std::string>{"Setting", "Name", "Now", "After"}));
  EXPECT_TRUE(testdata::GroupedInTheWindowsOrder(shown.rows));
  ASSERT_EQ(shown.columnWidths.size(), 4u);
  // widestText covers the column's title as well as its cells, in pixels like the width.
  for (std::size_t column = 0; column < 4; ++column) {
    EXPECT_GT(shown.columnWidths[column], shown.widestText[column]) << "column " << column << " cuts a text short";
  }
  EXPECT_EQ(e2e::RemoteText(::GetDlgItem(list, wingui::kListDialogCountId)),
            "Apply would change " + std::to_string(shown.rows.size()) + " constants.");

  // Esc closes it, and the window takes input again.
  ASSERT_TRUE(e2e::TypeKey(list, VK_ESCAPE));
  // The key arrives as keyboard input and is handled in the program's own time, so the test polls
  // for the window's end.
  const auto closing = std::chrono::steady_clock::now() + 10s;
  while (::IsWindow(list) && std::chrono::steady_clock::now() < closing) ::Sleep(50);
  EXPECT_FALSE(::IsWindow(list));
  // An answer shows that the window's thread is handling messages again before its enabled state
  // is checked.
  EXPECT_TRUE(e2e::WaitUntilIdle(driver.MainWindow(), 5s));
  EXPECT_TRUE(::IsWindowEnabled(driver.MainWindow()));

  EXPECT_EQ(game.DataFileNow(), dataBefore);
  EXPECT_EQ(FilesIn(gameFolder), gameFilesBefore);
  EXPECT_EQ(scenario.Files(), filesBefore);
  EXPECT_EQ(scenario.SettingsFile(), settingsBefore);
  // The typed percentages must survive the preview, since the Apply below has to work from the
  // same values.
  EXPECT_EQ(driver.Text(IDC_EDIT_RUNE_DAMAGE), "200");

  driver.ClickButton(IDC_APPLY_SETTINGS);
  ASSERT_TRUE(driver.AnswerBoxesUntil("Done", 60s));
  const testdata::Rows applied = testdata::ChangedRows(dataBefore, game.DataFileNow());
  // Keeps the comparison below from passing with two empty lists.
  EXPECT_GE(applied.size(), 20u);
  const auto [listed, changed] = testdata::AsChangedRows(shown.rows, applied);
  EXPECT_EQ(listed, changed);

  driver.ClickButton(IDCANCEL);
  EXPECT_EQ(driver.WaitForExit(20s), std::optional<DWORD>(0));
}

}  // namespace
