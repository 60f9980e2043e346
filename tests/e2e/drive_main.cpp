// durodivavu-drive: starts the program on a working directory, answers its first-launch boxes
// and holds it open with its window showing until told to let go, then leaves it by the Exit
// button. For a look at the window from outside (the screenshot script):
//
//   durodivavu-drive PROGRAM WORKDIR READY_FILE RELEASE_FILE
//
// READY_FILE receives the window's rectangle on the screen, "x y width height", once it shows.
// The program is let go when RELEASE_FILE exists (at the latest after two minutes). Exit code:
// the program's, or 2 when something did not happen in time.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "tests/e2e/driver.h"
#include "tests/support/win_path.h"

int main(int argc, char** argv) {
  using namespace std::chrono_literals;
  if (argc != 5) {
    std::fprintf(stderr, "usage: durodivavu-drive PROGRAM WORKDIR READY_FILE RELEASE_FILE\n");
    return 2;
  }
  const std::string readyFile = WinPath(argv[3]);
  const std::string releaseFile = WinPath(argv[4]);

  e2e::Transcript transcript;
  e2e::Driver driver(WinPath(argv[1]), WinPath(argv[2]), transcript);
  if (!driver.Start() || !driver.WaitForMainWindow(60s)) return 2;

  RECT rect{};
  ::GetWindowRect(driver.MainWindow(), &rect);
  // A pointer resting on a button would show it highlighted.
  ::SetCursorPos(rect.right + 20, rect.bottom + 20);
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
  driver.ClickButton(IDCANCEL);
  const std::optional<DWORD> code = driver.WaitForExit(30s);
  return code ? static_cast<int>(*code) : 2;
}
