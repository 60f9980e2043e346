// The window as players meet it on a desktop: a window manager (openbox, which tests/e2e/with-openbox
// starts on the display) and Wine's default window handling, under which Alt+Space and the title
// bar's icon open the manager's own window menu and Wine's system menu never shows. The three Game
// items are chosen from the menu bar with Alt+G and their mnemonics, from the keyboard: the
// preview's list, the state's box and the restore's question each show, pictured on the whole
// screen, and do what they say.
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
#include "tests/support/changed_rows.h"
#include "tests/support/script_data_builder.h"
#include "wingui/list_dialog.h"

namespace {

using namespace std::chrono_literals;

// Wine's own handling of the windows of the programs started while it lives: managed by the window
// manager, as in a prefix Wine sets up, whatever the test prefix holds. The prefix's value comes
// back at the end.
class WineDefaultWindowHandling {
 public:
  WineDefaultWindowHandling() {
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_,
                          nullptr) != ERROR_SUCCESS) {
      key_ = nullptr;
      return;
    }
    char value[16] = {};
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    if (::RegQueryValueExA(key_, kValue, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
        type == REG_SZ) {
      previous_ = std::string(value);
    }
    ready_ = ::RegDeleteValueA(key_, kValue) == ERROR_SUCCESS || !previous_;
  }
  ~WineDefaultWindowHandling() {
    if (key_ == nullptr) return;
    if (previous_) {
      ::RegSetValueExA(key_, kValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(previous_->c_str()),
                       static_cast<DWORD>(previous_->size() + 1));
    }
    ::RegCloseKey(key_);
  }
  WineDefaultWindowHandling(const WineDefaultWindowHandling&) = delete;
  WineDefaultWindowHandling& operator=(const WineDefaultWindowHandling&) = delete;
  bool Ready() const { return ready_; }

 private:
  static constexpr const char* kKey = "Software\\Wine\\X11 Driver";
  static constexpr const char* kValue = "Managed";
  HKEY key_ = nullptr;
  std::optional<std::string> previous_;
  bool ready_ = false;
};

// The whole screen, the window manager's frames included, once a window just shown has painted:
// under a window manager it is mapped, and told to paint, after the program has gone idle.
bool SaveScreen(const char* name) {
  ::Sleep(700);
  return e2e::SaveWindowImage(::GetDesktopWindow(), e2e::ArtefactPath(name));
}

constexpr const char* kRestoreQuestion =
    "Put the game's original Varnok.dat back? Every change made to the game's data file since its copy was kept is "
    "undone; the settings in this window stay as they are.";

TEST(WindowManager, TheGameMenuOfTheBarReachesThePreviewTheStateAndTheRestore) {
  const WineDefaultWindowHandling handling;
  ASSERT_TRUE(handling.Ready());
  const e2e::GameInstallation game(e2e::kRegisteredInstallDir, 8u << 20, e2e::Registration::Registered);
  ASSERT_TRUE(game.Ready());
  const std::string keptCopy = game.DataFilePath() + ".original";
  e2e::Scenario scenario;
  scenario.WriteSettingsFile(e2e::FirstLaunchSettings(e2e::kRegisteredInstallDir));
  e2e::Driver& driver = scenario.NewRun();
  ASSERT_TRUE(driver.Start());
  ASSERT_TRUE(driver.WaitForMainWindow(30s));

  // The first Apply keeps the game's own file and records the originals; new percentages follow.
  driver.ClickButton(IDC_APPLY_SETTINGS);
  ASSERT_TRUE(driver.AnswerBoxesUntil("Done", 60s));
  ASSERT_TRUE(driver.SetText(IDC_EDIT_RUNE_DAMAGE, "200"));
  ASSERT_TRUE(driver.SetText(IDC_EDIT_QUEST_XP, "50"));
  driver.TakeNewBoxes();

  // Game, Preview Apply...
  ASSERT_TRUE(driver.ChooseMenuBarItem('G', 'P', 10s));
  const HWND list = driver.WaitForDialog("Preview", 60s);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(e2e::WaitUntilIdle(list, 5s));
  EXPECT_TRUE(SaveScreen("managed-preview.bmp"));
  const e2e::ListViewContents shown = e2e::RemoteListView(::GetDlgItem(list, wingui::kListDialogListId));
  EXPECT_EQ(shown.columns, (std::vector<std::string>{"Setting", "Name", "Now", "After"}));
  EXPECT_TRUE(testdata::GroupedInTheWindowsOrder(shown.rows));
  EXPECT_EQ(e2e::RemoteText(::GetDlgItem(list, wingui::kListDialogCountId)),
            "Apply would change " + std::to_string(shown.rows.size()) + " constants.");
  ASSERT_TRUE(e2e::TypeKey(list, VK_ESCAPE));
  const auto closing = std::chrono::steady_clock::now() + 10s;
  while (::IsWindow(list) && std::chrono::steady_clock::now() < closing) ::Sleep(50);
  EXPECT_FALSE(::IsWindow(list));
  // What the list showed is what the next Apply changes.
  const std::vector<unsigned char> beforeApply = game.DataFileNow();
  driver.ClickButton(IDC_APPLY_SETTINGS);
  ASSERT_TRUE(driver.AnswerBoxesUntil("Done", 60s));
  EXPECT_GE(shown.rows.size(), 20u);
  const auto [listed, changed] = testdata::AsChangedRows(shown.rows, testdata::ChangedRows(beforeApply, game.DataFileNow()));
  EXPECT_EQ(listed, changed);
  driver.TakeNewBoxes();

  // Game, Show the game's state...
  ASSERT_TRUE(driver.ChooseMenuBarItem('G', 'S', 10s));
  const HWND box = driver.WaitForOpenBox("Game state", 30s);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(e2e::WaitUntilIdle(box, 5s));
  EXPECT_TRUE(SaveScreen("managed-state.bmp"));
  const std::string state = e2e::ReadMessageBox(box).text;
  EXPECT_EQ(state.rfind("Varnok.dat: " + game.DataFilePath() + "; Apply can open it for writing.\nIts size: " +
                            std::to_string(game.Generated().bytes.size()) + " bytes.\n",
                        0),
            0u)
      << state;
  // The kept copy, and the game against the window: the Apply after the preview put its settings in force.
  EXPECT_NE(state.find("\nIts version: the kept copy's.\n"), std::string::npos) << state;
  EXPECT_NE(state.find("\n  Rune / scroll damage: 200 %, as in this window.\n"), std::string::npos) << state;
  EXPECT_NE(state.find("\n  Experience points per quest: 50 %, as in this window.\n"), std::string::npos) << state;
  EXPECT_TRUE(state.ends_with("\nNothing is off.")) << state;
  ASSERT_TRUE(driver.AnswerBoxesUntil("Game state", 10s));
  driver.TakeNewBoxes();

  // Game, Restore the game's original Varnok.dat...: Yes, then No to showing the game's values.
  ASSERT_NE(game.DataFileNow(), game.Generated().bytes);
  ASSERT_TRUE(driver.ChooseMenuBarItem('G', 'R', 10s));
  const HWND question = driver.WaitForOpenBox("Restore", 30s);
  ASSERT_NE(question, nullptr);
  EXPECT_TRUE(e2e::WaitUntilIdle(question, 5s));
  EXPECT_TRUE(SaveScreen("managed-restore.bmp"));
  EXPECT_EQ(e2e::ReadMessageBox(question).text, kRestoreQuestion);
  driver.AnswerQuestions({e2e::Answer::Yes, e2e::Answer::No});
  ASSERT_TRUE(driver.AnswerBoxesUntil("Restore", 30s));
  ASSERT_TRUE(driver.AnswerBoxesUntil("Restore", 30s));
  const std::vector<e2e::Driver::SeenBox> boxes = driver.TakeNewBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text.rfind("The game's original Varnok.dat has been restored: the game holds its own values "
                                "again. Show them in this window?",
                                0),
            0u)
      << boxes[1].text;
  EXPECT_EQ(game.DataFileNow(), game.Generated().bytes);
  EXPECT_EQ(testdata::ReadFile(keptCopy), game.Generated().bytes);

  driver.ClickButton(IDCANCEL);
  EXPECT_EQ(driver.WaitForExit(20s), std::optional<DWORD>(0));
}

}  // namespace
