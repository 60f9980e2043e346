// The template buttons, the installation folder's browser and the NPC check boxes.
#include <shlobj.h>

#include "platform/folder_browser.h"
#include "ui/durodivavu_dlg.h"

void CDurodivavuDlg::OnTemplate(SettingsTemplate which) {
  UpdateData(TRUE);  // what the template leaves alone keeps what the controls show
  ApplyTemplate(m_settings, which);
  UpdateData(FALSE);
  PositionSliders(kTemplateSliderOrder);
}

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

// On every click, whether it ticks or clears the box; the field follows at the next save.
void CDurodivavuDlg::OnNpcOptionHint() {
  MessageBoxA("Please be sure to check readme.txt for information on this setting.", "Hint", MB_OK);
}
