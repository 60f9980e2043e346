/*
 * Turns the boxes and questions of a command into tab-separated lines on one stream, each flushed
 * as it is written, and answers the questions at once without reading any input.
 */
#include "cli/console_host.h"

#include <string_view>

#include "common/captions.h"

using namespace durodivavu;

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

bool ConsoleHost::AskYesNo(Question question, const std::string& text, const char* caption) {
  const bool answer = question == Question::PutTheOriginalBack || anyVersion_;
  out_ << "ASK\t" << Escape(caption != nullptr ? caption : "durodivavu-cli") << '\t' << Escape(text) << '\t'
       << (answer ? "Yes" : "No") << std::endl;
  return answer;
}

void ConsoleHost::ShowMessage(const std::string& text, const char* caption) {
  // Compared as text, not as pointers, and only after the null test that a string_view needs;
  // "Critical Error" is not counted here.
  if (caption != nullptr && (std::string_view(caption) == kCaptionError || std::string_view(caption) == kCaptionFehler)) {
    ++errorBoxes_;
  }
  out_ << "BOX\t" << Escape(caption != nullptr ? caption : "durodivavu-cli") << '\t' << Escape(text) << std::endl;
}
