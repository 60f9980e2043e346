#pragma once
// A host for timed commands: no box is shown and there are no controls, so nothing but the
// command's own work is timed.
#include <string>

#include "patch/commands/command_host.h"

class QuietHost : public durodivavu::CommandHost {
 public:
  void ShowMessage(const std::string&, const char*) override {}
  void PullSettings() override {}
  void PushSettings() override {}
  void MoveSliders() override {}
  bool AskYesNo(Question, const std::string&, const char*) override { return false; }
};
