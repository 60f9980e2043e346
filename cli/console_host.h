#pragma once
#include <ostream>

#include "patch/command_host.h"

// Prints every message box as one line, "BOX", caption and text separated by tabs, with
// backslashes and line breaks escaped. The record is the only state, so the data exchange and the
// sliders have nothing to do.
class ConsoleHost : public CommandHost {
 public:
  explicit ConsoleHost(std::ostream& out) : out_(out) {}
  void ShowMessage(const std::string& text, const char* caption) override;
  void PullSettings() override {}
  void PushSettings() override {}
  void MoveSliders() override {}

 private:
  std::ostream& out_;
};
