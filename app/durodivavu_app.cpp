#include "app/durodivavu_app.h"

#include <commctrl.h>

#include "ui/main_dialog.h"

using namespace durodivavu;
using namespace wingui;

CDurodivavuApp::CDurodivavuApp() { ::InitCommonControls(); }

BOOL CDurodivavuApp::InitInstance() {
  CDurodivavuDlg dlg;
  // DoModal returns only when the dialog could not be created; the process then ends with 1.
  if (dlg.DoModal() == -1) m_nExitCode = 1;
  return FALSE;
}
