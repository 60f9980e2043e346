// The restore, from the Game menu and the system menu: the kept copy of the game's data file put
// back, after a question.
#include "patch/commands/command_texts.h"
#include "patch/commands/restore_command.h"
#include "ui/dialog_command_host.h"
#include "ui/main_dialog.h"

using namespace durodivavu;

namespace {

constexpr const char* kImportAfterRestoreQuestion =
    "The game holds its own values again. Show them in this window? Yes imports them, as \"Import settings from "
    "AotW\" does; No keeps the window's settings as they are, for your next Apply.";

}  // namespace

void CDurodivavuDlg::OnRestoreOriginal() {
  // A restore changes no setting: nothing to show in the controls afterwards. It asks its own
  // questions, once it knows there is a kept copy to put back.
  DialogCommandHost host(*this, [] {});
  bool restored = false;
  if (RestoreOriginalCommand(m_settings, host, &restored) == CommandOutcome::CriticalError) {
    EndProcess(1);
    return;
  }
  // The window's settings are the player's, and Exit saves them: they give way to the game's
  // values only when the player says so.
  if (restored &&
      MessageBoxA(kImportAfterRestoreQuestion, kCaptionRestore, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
    OnImportSettings();
  }
}
