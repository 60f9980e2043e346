#pragma once
// The application object and the entry that runs it. The one object is static: it is constructed
// by the run-time start-up before WinMain and destroyed at process exit.
#include <windows.h>

namespace wingui {

class CWinApp {
 public:
  CWinApp() = default;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;
  virtual ~CWinApp() = default;

  // Does the application's work. FALSE: there is no message loop to run afterwards.
  virtual BOOL InitInstance() = 0;
  // The process's exit code when InitInstance has returned.
  virtual int ExitInstance() { return 0; }
};

// The framework's entry, called from WinMain with its start-up information: runs InitInstance and
// returns ExitInstance's exit code. No message loop follows, since the application does all its
// work in a modal dialog inside InitInstance. The program reads no command line.
int AfxWinMain(CWinApp& app, HINSTANCE hInstance, LPSTR lpCmdLine, int nCmdShow);

}  // namespace wingui
