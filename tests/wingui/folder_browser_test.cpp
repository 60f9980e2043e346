// The shell's folder browser as the layer opens it: no owner window, the given title.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "wingui/folder_browser.h"
#include "wingui/wnd.h"

using namespace wingui;

namespace {

// One browser window as the hook found it, copied into the test's vector before the browser
// closes.
struct SeenBrowser {
  HWND owner = nullptr;
  std::vector<std::string> texts;  // of its child windows
};

// A hook procedure has no parameter for user data, so the test reaches it through these two.
// OnActivate uses t_seen without a null check, so it must be set before the hook is installed.
thread_local std::vector<SeenBrowser>* t_seen = nullptr;
thread_local HHOOK t_hook = nullptr;

BOOL CALLBACK CollectText(HWND child, LPARAM param) {
  reinterpret_cast<SeenBrowser*>(param)->texts.push_back(WindowTextOf(child));
  return TRUE;
}

// Reads the browser as it opens, then cancels it as the user would.
LRESULT CALLBACK OnActivate(int code, WPARAM wParam, LPARAM lParam) {
  const HWND window = reinterpret_cast<HWND>(wParam);
  char className[32] = {};
  const bool ours = ::GetWindowThreadProcessId(window, nullptr) == ::GetCurrentThreadId();
  if (code == HCBT_ACTIVATE && ours && ::GetClassNameA(window, className, sizeof className) &&
      std::string(className) == "#32770") {
    SeenBrowser seen;
    seen.owner = ::GetWindow(window, GW_OWNER);
    ::EnumChildWindows(window, CollectText, reinterpret_cast<LPARAM>(&seen));
    // Recorded first. The cancel that follows is posted, not sent, so it waits for the browser's
    // own message loop instead of closing a window still being activated.
    t_seen->push_back(seen);
    ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }
  // The result has to be passed on: a nonzero return for HCBT_ACTIVATE would stop the activation.
  return ::CallNextHookEx(t_hook, code, wParam, lParam);
}

BOOL CALLBACK CancelDialog(HWND window, LPARAM) {
  char className[32] = {};
  if (::GetClassNameA(window, className, sizeof className) && std::string(className) == "#32770") {
    ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }
  return TRUE;
}

// Should the hook miss the browser, it would wait for a user forever.
void CALLBACK OnDeadline(HWND, UINT, UINT_PTR, DWORD) {
  ADD_FAILURE() << "the browser was not seen opening";
  ::EnumThreadWindows(::GetCurrentThreadId(), CancelDialog, 0);
}

TEST(FolderBrowser, OpensWithoutAnOwnerShowingItsTitleAndCancelGivesNothing) {
  std::vector<SeenBrowser> seen;
  t_seen = &seen;
  t_hook = ::SetWindowsHookExA(WH_CBT, OnActivate, nullptr, ::GetCurrentThreadId());
  ASSERT_NE(t_hook, nullptr);
  // With no window the system picks the timer's id, so KillTimer needs the returned value. The
  // browser's modal loop dispatches the timer, which is how OnDeadline runs while BrowseForFolder
  // blocks.
  const UINT_PTR deadline = ::SetTimer(nullptr, 0, 15000, OnDeadline);
  const std::optional<std::string> chosen =
      BrowseForFolder("Choose a folder for the test:", BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT);
  ::KillTimer(nullptr, deadline);
  ::UnhookWindowsHookEx(t_hook);

  EXPECT_EQ(chosen, std::nullopt);
  // Fatal, because the checks below index seen[0]. A second activation of a dialog on this thread
  // would add an entry and fail here too.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].owner, nullptr);
  EXPECT_NE(std::find(seen[0].texts.begin(), seen[0].texts.end(), "Choose a folder for the test:"),
            seen[0].texts.end());
}

}  // namespace
