// "Preview Apply...", from the Game menu and the system menu: what Apply would show and change, in
// one list, with nothing written. Apply's boxes are notes of the list, not boxes, and a preview
// ends nothing, whatever Apply would do.
#include <string>
#include <vector>

#include "patch/commands/preview_command.h"
#include "settings/clamp_settings.h"
#include "ui/dialog_command_host.h"
#include "ui/main_dialog.h"
#include "ui/preview_list.h"
#include "wingui/list_dialog.h"

using namespace durodivavu;

namespace {

// The dialog's data exchange, with each box Apply would show kept as a note.
class PreviewNotesHost : public DialogCommandHost {
 public:
  explicit PreviewNotesHost(wingui::CDialog& dialog) : DialogCommandHost(dialog, [] {}) {}
  void ShowMessage(const std::string& text, const char* caption) override {
    notes.push_back(ApplyWouldShowNote(text, caption));
  }
  bool AskYesNo(Question, const std::string& text, const char* caption) override {
    notes.push_back(ApplyWouldShowNote(text, caption));
    return false;
  }
  std::vector<std::string> notes;
};

}  // namespace

void CDurodivavuDlg::OnPreviewApply() {
  // The settings Apply holds to their limits stay as the window shows them, for the Apply that follows.
  PreviewNotesHost host(*this);
  ApplyPreview preview;
  if (PreviewApplyCommand(m_settings, host, preview) == CommandOutcome::CriticalError) {
    host.notes.push_back(kApplyWouldEndNote);
  }
  DurodivavuSettings applied = m_settings;
  ClampSettings(applied);
  ShowList(PreviewListContent(preview, host.notes, applied));
}

void CDurodivavuDlg::ShowList(const wingui::ListDialogContent& content) { wingui::ShowListDialog(m_hWnd, content); }
