/*
 * Calls InitInstance, then ExitInstance for the exit code, whatever InitInstance returned.
 */
#include "wingui/win_app.h"

namespace wingui {

int AfxWinMain(CWinApp& app, HINSTANCE, LPSTR, int) {
  app.InitInstance();
  return app.ExitInstance();
}

}  // namespace wingui
