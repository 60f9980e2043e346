// "Show the game's state...", from the Game menu and the system menu: what the game's files
// hold, in one box.
#include "patch/commands/command_texts.h"
#include "patch/commands/status_command.h"
#include "ui/dialog_command_host.h"
#include "ui/main_dialog.h"

using namespace durodivavu;

void CDurodivavuDlg::OnShowGameState() {
  // It reads the settings from the window and changes none: nothing to show afterwards.
  DialogCommandHost host(*this, [] {});
  GameStatus status;
  if (GameStatusCommand(m_settings, host, status, kWindowStatusWords) == CommandOutcome::CriticalError) {
    EndProcess(1);
    return;
  }
  if (status.read) MessageBoxA(StatusSentences(status, kWindowStatusWords).c_str(), kCaptionStatus, MB_OK | MB_ICONINFORMATION);
}
