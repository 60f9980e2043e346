#include "cli/console_host.h"

namespace {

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

}  // namespace

void ConsoleHost::ShowMessage(const std::string& text, const char* caption) {
  out_ << "BOX\t" << Escape(caption != nullptr ? caption : "durodivavu-cli") << '\t' << Escape(text) << std::endl;
}
