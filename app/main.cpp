// The program's entry. The application object is constructed by the run-time start-up before
// WinMain runs, so the common controls exist before the first window.
#include <windows.h>

#include "app/durodivavu_app.h"

namespace {

CDurodivavuApp theApp;

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow) {
  return AfxWinMain(theApp, hInstance, lpCmdLine, nCmdShow);
}
