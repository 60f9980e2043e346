// durodivavu-drive: starts the program on a working directory, answers its first-launch boxes
// and holds it open with a window showing until told to let go, then leaves it by the Exit
// button. For a look at the program from outside (the screenshot script):
//
//   durodivavu-drive PROGRAM WORKDIR READY_FILE RELEASE_FILE [window|status|preview]
//
// window (the default): the main window as a first launch shows it. preview: after the "Easy"
// template, the list of "Preview Apply..." over it, as a first use in the folder previews. status:
// after the "Easy" template, a first Apply and another experience per quest typed in, the box of
// "Show the game's state..." over it. READY_FILE receives the rectangle on the screen of the window shown,
// "x y width height", once it shows. The program is let go when RELEASE_FILE exists (at the latest
// after two minutes). Exit code: the program's, or 2 when something did not happen in time.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "res/resource.h"
#include "tests/e2e/driver.h"
#include "tests/support/win_path.h"

namespace {

using namespace std::chrono_literals;

// The window to show, over the main window; nullptr when it did not show.
HWND ShowMode(e2e::Driver& driver, const std::string& mode) {
  if (mode == "window") return driver.MainWindow();
  driver.ClickButton(IDC_TEMPLATE_EASY);
  if (mode == "preview") {
    if (!driver.ChooseSystemMenuItem(e2e::kPreviewItemFromEnd, 10s)) return nullptr;
    return driver.WaitForDialog("Preview", 120s);
  }
  driver.ClickButton(IDC_APPLY_SETTINGS);
  if (!driver.AnswerBoxesUntil("Done", 120s) || !driver.SetText(IDC_EDIT_QUEST_XP, "200")) return nullptr;
  if (!driver.ChooseSystemMenuItem(e2e::kStatusItemFromEnd, 10s)) return nullptr;
  return driver.WaitForOpenBox("Game state", 60s);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 6 ? argv[5] : "window";
  if ((argc != 5 && argc != 6) || (mode != "window" && mode != "status" && mode != "preview")) {
    std::fprintf(stderr, "usage: durodivavu-drive PROGRAM WORKDIR READY_FILE RELEASE_FILE [window|status|preview]\n");
    return 2;
  }
  const std::string readyFile = WinPath(argv[3]);
  const std::string releaseFile = WinPath(argv[4]);

  e2e::Transcript transcript;
  e2e::Driver driver(WinPath(argv[1]), WinPath(argv[2]), transcript);
  if (!driver.Start() || !driver.WaitForMainWindow(60s)) return 2;
  const HWND shown = ShowMode(driver, mode);
  if (shown == nullptr) return 2;

  RECT rect{};
  ::GetWindowRect(shown, &rect);
  RECT main{};
  ::GetWindowRect(driver.MainWindow(), &main);
  // A pointer resting on a button would show it highlighted.
  ::SetCursorPos(main.right + 20, main.bottom + 20);
  {
    std::ofstream ready(readyFile);
    ready << rect.left << ' ' << rect.top << ' ' << (rect.right - rect.left) << ' ' << (rect.bottom - rect.top) << '\n';
  }
  transcript.Line("ready");

  const auto deadline = std::chrono::steady_clock::now() + 120s;
  while (::GetFileAttributesA(releaseFile.c_str()) == INVALID_FILE_ATTRIBUTES &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(100ms);
  }
  if (mode == "status") driver.AnswerBoxesUntil("Game state", 10s);
  if (mode == "preview") {
    ::PostMessageA(shown, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    const auto closing = std::chrono::steady_clock::now() + 10s;
    while (::IsWindow(shown) && std::chrono::steady_clock::now() < closing) std::this_thread::sleep_for(50ms);
  }
  driver.ClickButton(IDCANCEL);
  const std::optional<DWORD> code = driver.WaitForExit(30s);
  return code ? static_cast<int>(*code) : 2;
}
