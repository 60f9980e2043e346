// The restore, from the Game menu and the system menu: the kept copy of the game's data file put
// back, after a question.
#include "patch/commands/command_texts.h"
#include "patch/commands/restore_command.h"
#include "ui/dialog_command_host.h"
#include "ui/main_dialog.h"

using namespace durodivavu;

namespace {

// One box after a restore that put the file back: what happened, and whether to show the values.
constexpr const char* kRestoredImportQuestion =
    "The game's original Varnok.dat has been restored: the game holds its own values again. Show them in this "
    "window? Yes imports them, as \"Import settings from AotW\" does; No keeps the window's settings as they are, "
    "for your next Apply.";

}  // namespace

void CDurodivavuDlg::OnRestoreOriginal() {
  // A restore changes no setting: nothing to show in the controls afterwards. It asks its own
  // questions, once it knows there is a kept copy to put back.
  DialogCommandHost host(*this, [] {});
  // The window's settings are the player's, and Exit saves them: they give way to the game's
  // values only when the player says so.
  if (RestoreKeptCopy(m_settings, host) &&
      MessageBoxA(kRestoredImportQuestion, kCaptionRestore, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
    OnImportSettings();
  }
}
