/*
 * Runs the application object through its start and end, with ExitInstance supplying the exit
 * code.
 */
#include "platform/win_app.h"

int AfxWinMain(CWinApp& app, HINSTANCE hInstance, LPSTR, int) {
  // Set before InitInstance, so that start-up code can already use the handle.
  app.m_hInstance = hInstance;
  app.InitInstance();
  return app.ExitInstance();
}
