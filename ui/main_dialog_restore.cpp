// The system menu's restore: the kept copy of the game's data file put back, after a question.
#include "patch/commands/command_texts.h"
#include "patch/commands/restore_command.h"
#include "ui/dialog_command_host.h"
#include "ui/main_dialog.h"

using namespace durodivavu;

namespace {

constexpr const char* kRestoreMenuText = "Restore the game's original Varnok.dat...";

}  // namespace

void CDurodivavuDlg::AddRestoreToSystemMenu() {
  // The window owns its system menu and destroys it with itself.
  const HMENU menu = ::GetSystemMenu(m_hWnd, FALSE);
  if (menu == nullptr) return;
  ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuA(menu, MF_STRING, kRestoreOriginalCommandId, kRestoreMenuText);
}

void CDurodivavuDlg::OnRestoreOriginal() {
  // A restore changes no setting: nothing to show in the controls afterwards. It asks its own
  // questions, once it knows there is a kept copy to put back.
  DialogCommandHost host(*this, [] {});
  if (RestoreOriginalCommand(m_settings, host) == CommandOutcome::CriticalError) EndProcess(1);
}
