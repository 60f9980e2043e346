// The system menu's "Show the game's state...": what the game's files hold, in one box.
#include "patch/commands/command_texts.h"
#include "patch/commands/status_command.h"
#include "ui/dialog_command_host.h"
#include "ui/main_dialog.h"

using namespace durodivavu;

namespace {

constexpr const char* kStatusMenuText = "Show the game's state...";

}  // namespace

void CDurodivavuDlg::AddStatusToSystemMenu() {
  const HMENU menu = ::GetSystemMenu(m_hWnd, FALSE);
  if (menu == nullptr) return;
  ::AppendMenuA(menu, MF_STRING, kShowGameStateCommandId, kStatusMenuText);
}

void CDurodivavuDlg::OnShowGameState() {
  // It reads the settings from the window and changes none: nothing to show afterwards.
  DialogCommandHost host(*this, [] {});
  GameStatus status;
  if (GameStatusCommand(m_settings, host, status) == CommandOutcome::CriticalError) {
    EndProcess(1);
    return;
  }
  if (status.read) MessageBoxA(StatusSentences(status).c_str(), kCaptionStatus, MB_OK | MB_ICONINFORMATION);
}
