// The "..." button beside the installation directory: the shell's folder browser.
#include <shlobj.h>

#include "ui/main_dialog.h"
#include "res/resource.h"
#include "wingui/folder_browser.h"

using namespace durodivavu;
using namespace wingui;

void CDurodivavuDlg::OnBrowseInstallDir() {
  // The edit as it reads, typed in or not: the player looks for the game from there.
  const std::optional<std::string> folder =
      BrowseForInstallDir("Please choose the installation directory of Varnok II - AdW (e. g. C:\\Varnok II):",
                          BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT, WindowTextOf(GetDlgItem(IDC_INSTALL_DIR)));
  if (!folder) return;  // cancelled, or no file-system path: nothing changes
  m_settings.m_strInstallDir = *folder;
  UpdateData(FALSE);
}

std::optional<std::string> CDurodivavuDlg::BrowseForInstallDir(const char* title, UINT flags,
                                                               const std::string& startFolder) {
  return BrowseForFolder(title, flags, m_hWnd, startFolder);
}
