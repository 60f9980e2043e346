// The system menu's restore: the kept copy of the game's data file put back, after a question.
#include "patch/commands/command_texts.h"
#include "patch/commands/restore_command.h"
#include "ui/dialog_command_host.h"
#include "ui/main_dialog.h"

using namespace durodivavu;

namespace {

constexpr const char* kRestoreMenuText = "Restore the game's original Varnok.dat...";
constexpr const char* kRestoreQuestion =
    "Put the game's original Varnok.dat back? Every change made to the game's data file since its copy was kept is "
    "undone; the settings in this window stay as they are.";

}  // namespace

void CDurodivavuDlg::AddRestoreToSystemMenu() {
  // The window owns its system menu and destroys it with itself.
  const HMENU menu = ::GetSystemMenu(m_hWnd, FALSE);
  if (menu == nullptr) return;
  ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuA(menu, MF_STRING, kRestoreOriginalCommandId, kRestoreMenuText);
}

void CDurodivavuDlg::OnRestoreOriginal() {
  // A restore changes no setting: nothing to show in the controls afterwards.
  DialogCommandHost host(*this, [] {});
  if (!host.AskYesNo(kRestoreQuestion, kCaptionRestore)) return;
  if (RestoreOriginalCommand(m_settings, host) == CommandOutcome::CriticalError) EndProcess(1);
}
