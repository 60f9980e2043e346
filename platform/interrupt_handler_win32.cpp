// On Windows: a console control handler, which the system runs in a thread of its own on Ctrl+C,
// Ctrl+Break and the close of the console (and at logoff and shutdown), before the process ends.
#include <windows.h>

#include "platform/file_ops_os.h"
#include "platform/interrupt_handler.h"

namespace platform::interrupt {
namespace {

// The removal that never goes through a link (file_ops_win32.cpp); the file open elsewhere in the
// run is shared for deleting, and goes with its last handle. FALSE: the next handler, the system's
// own, ends the process.
BOOL WINAPI OnControl(DWORD) {
  for (int i = 0; i < kSlots; ++i) {
    if (Slots()[i].marked.load()) os::FileRemove(Slots()[i].path);
  }
  return FALSE;
}

}  // namespace

void InstallHandler() { SetConsoleCtrlHandler(OnControl, TRUE); }

void ToSystemPath(char*) {}

}  // namespace platform::interrupt
