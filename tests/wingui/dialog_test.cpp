// The dialog layer's message map, base handling, message boxes and init data.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wingui/dialog_message_sink.h"
#include "wingui/program_name.h"
#include "tests/wingui/test_dialog.h"

using namespace wingui;

namespace {

class Dialog : public testing::Test {
 protected:
  static void SetUpTestSuite() { ::InitCommonControls(); }
};

TEST_F(Dialog, MessageMapComesBeforeTheBaseHandling) {
  ASSERT_EQ(TestDialog::Run([](TestDialog& d) {
              d.events.clear();
              d.SendTo(IDC_PRESS, BM_CLICK);
              // The map's IDCANCEL replaces the base's, which would end the dialog.
              d.SendTo(IDCANCEL, BM_CLICK);
              EXPECT_TRUE(::IsWindow(d.m_hWnd));
              // IDOK has no entry: the base runs the virtual OnOK.
              d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
              // A slider moved by a key reports itself as the source.
              d.SendTo(IDC_SLIDER, WM_KEYDOWN, VK_RIGHT, 0);
              EXPECT_EQ(d.events, (std::vector<std::string>{"press", "cancel", "OnOK", "hscroll 307"}));

              EXPECT_EQ(reinterpret_cast<HICON>(d.SendMessage(WM_QUERYDRAGICON)), d.dragIcon);
            }),
            IDOK);
}

TEST_F(Dialog, SystemCommandEntryTakesItsOwnIdAndLeavesEveryOtherToTheDialogManager) {
  ASSERT_EQ(TestDialog::Run([](TestDialog& d) {
              d.events.clear();
              d.SendMessage(WM_SYSCOMMAND, TestDialog::kSystemItem);
              // The system's own low four bits are no part of the id.
              d.SendMessage(WM_SYSCOMMAND, TestDialog::kSystemItem | 0x3);
              d.SendMessage(WM_SYSCOMMAND, TestDialog::kSystemItem + 0x10);
              // Close goes on to the dialog manager, which turns it into IDCANCEL.
              ::PostMessageA(d.m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
              MSG msg;
              while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
              EXPECT_EQ(d.events, (std::vector<std::string>{"system item", "system item", "cancel"}));
              EXPECT_TRUE(::IsWindow(d.m_hWnd));
            }),
            IDOK);
}

// What a real message box showed, read by a hook as it opens; the hook then presses its OK.
struct ShownBox {
  std::string caption, text;
  HWND owner = nullptr;
  int buttons = 0;
};

thread_local std::vector<ShownBox>* t_shownBoxes = nullptr;
thread_local HHOOK t_hook = nullptr;

BOOL CALLBACK CountButton(HWND child, LPARAM param) {
  char className[32] = {};
  ::GetClassNameA(child, className, sizeof className);
  // The box itself is not shown yet: look at the buttons' own style.
  const bool shown = (::GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) != 0;
  if (::lstrcmpiA(className, "Button") == 0 && shown) ++*reinterpret_cast<int*>(param);
  return TRUE;
}

LRESULT CALLBACK OnBoxActivate(int code, WPARAM wParam, LPARAM lParam) {
  const HWND window = reinterpret_cast<HWND>(wParam);
  char className[32] = {};
  // Wine also reports the activation of other processes' windows here.
  const bool ours = ::GetWindowThreadProcessId(window, nullptr) == ::GetCurrentThreadId();
  if (code == HCBT_ACTIVATE && ours && ::GetClassNameA(window, className, sizeof className) &&
      std::string(className) == "#32770" && ::GetDlgItem(window, IDC_FIRST_NUMBER) == nullptr) {
    ShownBox box;
    box.caption = WindowTextOf(window);
    box.text = WindowTextOf(::GetDlgItem(window, 0xFFFF));
    box.owner = ::GetWindow(window, GW_OWNER);
    ::EnumChildWindows(window, CountButton, reinterpret_cast<LPARAM>(&box.buttons));
    t_shownBoxes->push_back(box);
    const HWND ok = ::GetDlgItem(window, IDOK);
    ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
  }
  return ::CallNextHookEx(t_hook, code, wParam, lParam);
}

TEST_F(Dialog, MessageBoxIsOwnedByTheDialogWithOkOnlyAndTheProgramNameAsDefaultCaption) {
  std::vector<ShownBox> shown;
  t_shownBoxes = &shown;
  t_hook = ::SetWindowsHookExA(WH_CBT, OnBoxActivate, nullptr, ::GetCurrentThreadId());
  ASSERT_NE(t_hook, nullptr);
  HWND dialog = nullptr;
  std::vector<int> results;
  ASSERT_EQ(TestDialog::Run([&](TestDialog& d) {
              dialog = d.m_hWnd;
              // The real box, not the test dialog's capture.
              results.push_back(d.CWnd::MessageBoxA("Some text.", "Caption"));
              results.push_back(d.CWnd::MessageBoxA("No caption of its own."));
            }),
            IDOK);
  ::UnhookWindowsHookEx(t_hook);

  EXPECT_EQ(results, (std::vector<int>{IDOK, IDOK}));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].caption, "Caption");
  EXPECT_EQ(shown[0].text, "Some text.");
  EXPECT_EQ(shown[0].owner, dialog);
  EXPECT_EQ(shown[0].buttons, 1);
  EXPECT_EQ(shown[1].caption, "wingui_tests");
  EXPECT_EQ(shown[1].text, "No caption of its own.");
}

TEST_F(Dialog, ProgramBaseNameHasNoFolderAndNoExtension) { EXPECT_EQ(ProgramBaseName(), "wingui_tests"); }

TEST_F(Dialog, ProgramFolderIsTheOneThatHoldsTheProgramWhateverTheWorkingDirectory) {
  char previous[MAX_PATH] = {};
  ASSERT_NE(::GetCurrentDirectoryA(sizeof previous, previous), 0u);
  char temp[MAX_PATH] = {};
  ASSERT_NE(::GetTempPathA(sizeof temp, temp), 0u);
  ASSERT_TRUE(::SetCurrentDirectoryA(temp));
  const std::string folder = ProgramFolder();
  ::SetCurrentDirectoryA(previous);

  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '\\');
  const DWORD attributes = ::GetFileAttributesA((folder + "\\wingui_tests.exe").c_str());
  EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) << folder;
}

TEST_F(Dialog, MessageSinkShowsTheCoresMessagesAsBoxesOfTheDialog) {
  ASSERT_EQ(TestDialog::Run([](TestDialog& d) {
              DialogMessageSink sink(d);
              sink.ShowMessage("First.", "Welcome");
              sink.ShowMessage("Second.", nullptr);
              ASSERT_EQ(d.boxes.size(), 2u);
              EXPECT_EQ(d.boxes[0].text, "First.");
              EXPECT_EQ(d.boxes[0].caption, "Welcome");
              EXPECT_EQ(d.boxes[1].caption, "(none)");
              EXPECT_EQ(d.boxes[1].type, UINT{MB_OK});
            }),
            IDOK);
}

}  // namespace
