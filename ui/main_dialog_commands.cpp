// Apply, Import and Exit: the core's commands run against the dialog.
#include "patch/commands/apply_command.h"
#include "patch/commands/import_command.h"
#include "patch/datafile/data_file.h"
#include "wingui/dialog_message_sink.h"
#include "patch/datafile/kept_copy.h"
#include "settings/settings_file.h"
#include "ui/dialog_command_host.h"
#include "ui/main_dialog.h"

using namespace durodivavu;
using namespace wingui;

void CDurodivavuDlg::OnApplySettings() {
  // Apply shows its clamped values in the edits but leaves the sliders where they are.
  DialogCommandHost host(*this, [] {});
  if (ApplySettingsCommand(m_settings, host) == CommandOutcome::CriticalError) EndProcess(1);  // nothing saved
}

void CDurodivavuDlg::OnImportSettings() {
  DialogCommandHost host(*this, [this] { PositionSliders(kSliderOrder); });
  if (ImportSettingsCommand(m_settings, host) == CommandOutcome::CriticalError) EndProcess(1);  // nothing saved
}

// The Exit button, Enter (it is the default button), Esc and the close box.
void CDurodivavuDlg::OnExitDurodivavu() {
  UpdateData(TRUE);  // saved as the controls show them, not held to the limits
  DialogMessageSink messages(*this);
  SaveSettingsFile(m_settings, messages, GameFiles(DataFilePath(m_settings.m_strInstallDir)));
  EndProcess(0);
}

void CDurodivavuDlg::EndProcess(UINT exitCode) { ::ExitProcess(exitCode); }
