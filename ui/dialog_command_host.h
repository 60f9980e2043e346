#pragma once
// The core's commands run against a dialog: its message boxes and its data exchange.
#include <functional>
#include <string>
#include <utility>

#include "patch/commands/command_host.h"
#include "wingui/dialog.h"
#include "wingui/dialog_message_sink.h"

class DialogCommandHost : public durodivavu::CommandHost {
 public:
  DialogCommandHost(wingui::CDialog& dialog, std::function<void()> moveSliders)
      : dialog_(dialog), messages_(dialog), moveSliders_(std::move(moveSliders)) {}

  void ShowMessage(const std::string& text, const char* caption) override { messages_.ShowMessage(text, caption); }
  void PullSettings() override { dialog_.UpdateData(TRUE); }
  void PushSettings() override { dialog_.UpdateData(FALSE); }
  void MoveSliders() override { moveSliders_(); }
  bool AskYesNo(Question, const std::string& text, const char* caption) override {
    // No is the default: every question asks whether to change the game's file.
    return dialog_.MessageBoxA(text.c_str(), caption, MB_YESNO | MB_DEFBUTTON2) == IDYES;
  }

 private:
  wingui::CDialog& dialog_;
  wingui::DialogMessageSink messages_;
  std::function<void()> moveSliders_;
};
