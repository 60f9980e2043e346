#pragma once
#include <cstddef>
#include <ostream>
#include <string>

#include "patch/commands/command_host.h"

// Prints every message box as one line, "BOX", caption and text separated by tabs, with
// backslashes and line breaks escaped, and every question as one line, "ASK", caption, text and
// the answer the command line gave: Yes to putting the original back (the command was restore),
// and to one of another version only with --any-version. The record is the only state, so the data
// exchange and the sliders have nothing to do.
// A text as one field of an output line: backslashes and line breaks written as \\ and \n, so
// that a line is one record and a tab one separator (no text of this program holds a tab).
std::string Escape(const std::string& text);

class ConsoleHost : public durodivavu::CommandHost {
 public:
  ConsoleHost(std::ostream& out, bool anyVersion) : out_(out), anyVersion_(anyVersion) {}
  void ShowMessage(const std::string& text, const char* caption) override;
  bool AskYesNo(Question question, const std::string& text, const char* caption) override;
  void PullSettings() override {}
  void PushSettings() override {}
  void MoveSliders() override {}

  // Boxes shown so far with the caption of a failure the run went on from ("Error", or the
  // "Fehler" of a data file that would not open): what the exit status tells a script.
  std::size_t ErrorBoxes() const { return errorBoxes_; }

 private:
  std::ostream& out_;
  bool anyVersion_;
  std::size_t errorBoxes_ = 0;
};
