#pragma once
#include <string>

#include "platform/message_sink.h"
#include "wingui/wnd.h"

namespace wingui {

// The core's messages as boxes owned by a window: an OK button, no icon.
class DialogMessageSink : public platform::MessageSink {
 public:
  explicit DialogMessageSink(CWnd& owner) : owner_(owner) {}
  void ShowMessage(const std::string& text, const char* caption) override {
    owner_.MessageBoxA(text.c_str(), caption, MB_OK);
  }

 private:
  CWnd& owner_;
};

}  // namespace wingui
