#pragma once
// How the portable core talks to the user: modal message boxes with an OK button and no icon.
// No platform header: the dialog, the companion program and the tests each supply their own.
#include <string>

namespace platform {

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // caption nullptr: the box shows the program's name (its file name without the extension).
  virtual void ShowMessage(const std::string& text, const char* caption) = 0;
};

}  // namespace platform
