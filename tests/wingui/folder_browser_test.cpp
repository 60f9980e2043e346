// The shell's folder browser as the layer opens it: no owner window, the given title, centred
// over the window named, with the start folder selected when it is one.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "wingui/folder_browser.h"
#include "wingui/wnd.h"

using namespace wingui;
namespace fs = std::filesystem;

namespace {

// What the hook reads from one browser while it is being activated. The window is gone once
// BrowseForFolder returns, so the test can only check these copies.
struct SeenBrowser {
  HWND owner = nullptr;
  RECT rect{};
  std::vector<std::string> texts;  // of its child windows
};

// A hook procedure takes no pointer of the caller's, so Browse passes its state through these. The
// hook covers the current thread alone, which is also where its procedure runs. t_seen points to
// the caller's vector and is meant for use only while Browse runs.
thread_local std::vector<SeenBrowser>* t_seen = nullptr;
thread_local WPARAM t_answer = IDCANCEL;
thread_local HHOOK t_hook = nullptr;

// EnumChildWindows also visits the children of children, so a text nested in a panel is collected
// too. Returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectText(HWND child, LPARAM param) {
  reinterpret_cast<SeenBrowser*>(param)->texts.push_back(WindowTextOf(child));
  return TRUE;
}

// Reads the browser as it opens (its initialisation done), then answers it as the user would.
LRESULT CALLBACK OnActivate(int code, WPARAM wParam, LPARAM lParam) {
  const HWND window = reinterpret_cast<HWND>(wParam);
  char className[32] = {};
  // wParam is a window only for some hook codes; for the others this merely yields false, and the
  // code is tested below before the window is used.
  const bool ours = ::GetWindowThreadProcessId(window, nullptr) == ::GetCurrentThreadId();
  // "#32770" is the system's class for dialogs, which the browser is. The window it opens over has
  // the class STATIC and is passed by.
  if (code == HCBT_ACTIVATE && ours && ::GetClassNameA(window, className, sizeof className) &&
      std::string(className) == "#32770") {
    SeenBrowser seen;
    seen.owner = ::GetWindow(window, GW_OWNER);
    ::GetWindowRect(window, &seen.rect);
    ::EnumChildWindows(window, CollectText, reinterpret_cast<LPARAM>(&seen));
    // The answer is posted, not sent, so that the activation finishes first and the browser's own
    // message loop then takes it. An activation seen twice would add a second entry, which the
    // test's check for exactly one would report.
    t_seen->push_back(seen);
    ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(t_answer, BN_CLICKED), 0);
  }
  // The result must be passed on: a non-zero value returned for HCBT_ACTIVATE would stop the
  // window from being activated.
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
  // The failure is not fatal, so the cancelled browser returns to Browse, which still removes its
  // timer and its hook.
  ADD_FAILURE() << "the browser was not seen opening";
  ::EnumThreadWindows(::GetCurrentThreadId(), CancelDialog, 0);
}

// The browser opened once, answered with `answer` (IDOK or IDCANCEL).
std::optional<std::string> Browse(const char* title, HWND centreOver, const std::string& startFolder, WPARAM answer,
                                  std::vector<SeenBrowser>& seen) {
  // The state is in place before the hook is installed, since the hook may run as soon as the
  // browser opens.
  t_seen = &seen;
  t_answer = answer;
  t_hook = ::SetWindowsHookExA(WH_CBT, OnActivate, nullptr, ::GetCurrentThreadId());
  // EXPECT and not ASSERT, which needs a function returning void. Without the hook the deadline
  // still ends the browser.
  EXPECT_NE(t_hook, nullptr);
  // A timer without a window gets a new id, which KillTimer needs later. The browser's own loop
  // dispatches it while this thread is blocked in BrowseForFolder.
  const UINT_PTR deadline = ::SetTimer(nullptr, 0, 15000, OnDeadline);
  std::optional<std::string> chosen =
      BrowseForFolder(title, BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT, centreOver, startFolder);
  ::KillTimer(nullptr, deadline);
  ::UnhookWindowsHookEx(t_hook);
  return chosen;
}

// A plain window for the browser to open over.
class PopupWindow {
 public:
  // Without WS_VISIBLE the window never shows, yet it has a rectangle to centre over. The
  // predefined STATIC class saves registering one.
  PopupWindow(int left, int top, int width, int height)
      : window_(::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_CAPTION, left, top, width, height, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr)) {}
  ~PopupWindow() {
    if (window_ != nullptr) ::DestroyWindow(window_);
  }
  // A copy would destroy the same window a second time.
  PopupWindow(const PopupWindow&) = delete;
  PopupWindow& operator=(const PopupWindow&) = delete;
  HWND Get() const { return window_; }

 private:
  HWND window_;
};

// Compares the folders themselves, not their spelling. No path gives false, and so does a path
// that cannot be looked up, because the error_code overload reports that without throwing.
bool SameFolder(const std::optional<std::string>& path, const fs::path& folder) {
  std::error_code ignored;
  return path && fs::equivalent(*path, folder, ignored);
}

TEST(FolderBrowser, ExistingFolderIsTheFullPathOfAFolderAndNothingElse) {
  const testdata::ScopedWorkingDirectory directory;
  fs::create_directories(directory.Path() / "a folder");
  std::ofstream(directory.Path() / "a file") << "x";
  const std::string absolute = (directory.Path() / "a folder").string();
  struct Case {
    const char* name;
    std::string path;
    bool folder;
  };
  // The NUL of the last case is added as a string of its own, since a literal would end at it.
  // Read as a C string that path would name the existing folder, so only a check of its whole
  // length rejects it.
  const Case cases[] = {
      {"absolute", absolute, true},
      {"relative to the working directory", "a folder", true},
      {"with a trailing separator", absolute + "\\", true},
      {"a file", (directory.Path() / "a file").string(), false},
      {"nothing there", absolute + "\\missing", false},
      {"empty", "", false},
      {"a NUL after the folder's name", absolute + std::string(1, '\0') + "x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> found = ExistingFolder(c.path);
    if (c.folder) {
      ASSERT_TRUE(found.has_value());
      EXPECT_TRUE(fs::path(*found).is_absolute()) << *found;
      EXPECT_NE(found->back(), '\\') << "the folder's own name ends it";
      EXPECT_TRUE(SameFolder(found, directory.Path() / "a folder")) << *found;
    } else {
      EXPECT_EQ(found, std::nullopt);
    }
  }
}

TEST(FolderBrowser, OpensWithoutAnOwnerOverTheWindowAtTheStartFolderShowingItsTitle) {
  const testdata::ScopedWorkingDirectory directory;
  const fs::path start = directory.Path() / "Start here";
  fs::create_directories(start);
  const PopupWindow over(150, 120, 760, 560);
  ASSERT_NE(over.Get(), nullptr);
  RECT overRect{};
  ASSERT_TRUE(::GetWindowRect(over.Get(), &overRect));

  struct Case {
    const char* name;
    std::string startFolder;
    WPARAM answer;
    bool chosenIsStart;  // else nothing is chosen (Cancel) or the shell's own default (OK)
  };
  const Case cases[] = {
      {"a folder, cancelled", start.string(), IDCANCEL, false},
      {"a folder, OK at once", start.string(), IDOK, true},
      {"a folder relative to the working directory, OK at once", "Start here", IDOK, true},
      {"no such folder, OK at once", (start / "missing").string(), IDOK, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SeenBrowser> seen;
    const std::optional<std::string> chosen = Browse("Choose a folder for the test:", over.Get(), c.startFolder,
                                                     c.answer, seen);
    if (c.answer == IDCANCEL) {
      EXPECT_EQ(chosen, std::nullopt);
    } else if (c.chosenIsStart) {
      EXPECT_TRUE(SameFolder(chosen, start)) << chosen.value_or("(nothing)");
    } else {
      // Holds both when nothing was chosen and when the shell chose a default of its own, as
      // SameFolder is false without a path.
      EXPECT_FALSE(SameFolder(chosen, start / "missing"));
      EXPECT_FALSE(SameFolder(chosen, start)) << "a missing folder's parent is not taken for it";
    }

    // ASSERT, because the checks below read the first entry.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].owner, nullptr);
    EXPECT_NE(std::find(seen[0].texts.begin(), seen[0].texts.end(), "Choose a folder for the test:"),
              seen[0].texts.end());
    // The middles together, to the pixel the halving rounds to.
    const RECT& r = seen[0].rect;
    // The sum of two opposite edges is twice the middle, so a difference of 1 is half a pixel. The
    // window spans 150 to 910, sum 1060; a browser 401 wide can only stand at 329 to 730, sum
    // 1059, or at 330 to 731, sum 1061.
    EXPECT_LE(std::abs((r.left + r.right) - (overRect.left + overRect.right)), 1) << r.left << "," << r.right;
    EXPECT_LE(std::abs((r.top + r.bottom) - (overRect.top + overRect.bottom)), 1) << r.top << "," << r.bottom;
  }
}

}  // namespace
