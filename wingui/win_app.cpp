#include "wingui/win_app.h"

int AfxWinMain(CWinApp& app, HINSTANCE, LPSTR, int) {
  app.InitInstance();
  return app.ExitInstance();
}
