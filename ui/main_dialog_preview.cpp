// "Preview Apply...", from the Game menu and the system menu: what Apply would change, in a list,
// with nothing written.
#include "patch/commands/preview_command.h"
#include "ui/dialog_command_host.h"
#include "ui/main_dialog.h"
#include "ui/preview_list.h"
#include "wingui/list_dialog.h"

using namespace durodivavu;

void CDurodivavuDlg::OnPreviewApply() {
  // Apply's boxes come as Apply shows them; the settings it holds to their limits stay as the
  // window shows them, for the Apply that follows.
  DialogCommandHost host(*this, [] {});
  ApplyPreview preview;
  if (PreviewApplyCommand(m_settings, host, preview) == CommandOutcome::CriticalError) {
    EndProcess(1);
    return;
  }
  if (preview.read) ShowList(PreviewListContent(preview));
}

void CDurodivavuDlg::ShowList(const wingui::ListDialogContent& content) { wingui::ShowListDialog(m_hWnd, content); }
