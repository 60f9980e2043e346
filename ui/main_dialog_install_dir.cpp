// The "..." button beside the installation directory: the shell's folder browser.
#include <shlobj.h>

#include "ui/main_dialog.h"
#include "wingui/folder_browser.h"

using namespace durodivavu;
using namespace wingui;

void CDurodivavuDlg::OnBrowseInstallDir() {
  const std::optional<std::string> folder =
      BrowseForInstallDir("Please choose the installation directory of Varnok II - AdW (e. g. C:\\Varnok II):",
                          BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT);
  if (!folder) return;  // cancelled, or no file-system path: nothing changes
  m_settings.m_strInstallDir = *folder;
  UpdateData(FALSE);
}

std::optional<std::string> CDurodivavuDlg::BrowseForInstallDir(const char* title, UINT flags) {
  return BrowseForFolder(title, flags);
}
