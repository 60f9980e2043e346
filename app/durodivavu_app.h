#pragma once
#include <windows.h>

#include "wingui/win_app.h"

// The application: prepares the common controls and runs the main dialog.
class CDurodivavuApp : public wingui::CWinApp {
 public:
  // Registers the spin and slider window classes before any window exists.
  CDurodivavuApp();

  // Runs the main dialog modally. In normal use it never returns: the dialog ends the process.
  BOOL InitInstance() override;
  int ExitInstance() override { return m_nExitCode; }

 private:
  int m_nExitCode = 0;
};
