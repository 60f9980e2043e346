#include "wingui/tab_separated_text.h"

namespace wingui {

namespace {

void AppendLine(std::string& text, const std::vector<std::string>& cells) {
  for (std::size_t c = 0; c < cells.size(); ++c) {
    if (c > 0) text += '\t';
    for (const char ch : cells[c]) text += ch == '\t' || ch == '\r' || ch == '\n' ? ' ' : ch;
  }
  text += "\r\n";
}

}  // namespace

std::string TabSeparatedText(const std::vector<std::string>& titles,
                             const std::vector<std::vector<std::string>>& rows) {
  std::string text;
  AppendLine(text, titles);
  for (const std::vector<std::string>& row : rows) AppendLine(text, row);
  return text;
}

}  // namespace wingui
