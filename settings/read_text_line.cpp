/*
 * Cuts one line out of the text without copying, so the result is valid only as long as the
 * caller's characters are. For "a\r\nb" the calls give "a" with the cursor at 3, "b" with it at 4,
 * then nullopt.
 */
#include "settings/read_text_line.h"

namespace durodivavu {

std::optional<std::string_view> ReadTextLine(std::string_view text, std::size_t& cursor) {
  if (cursor >= text.size()) return std::nullopt;
  const std::size_t lineFeed = text.find('\n', cursor);
  if (lineFeed == std::string_view::npos) {
    std::string_view last = text.substr(cursor);
    cursor = text.size();
    return last;
  }
  std::string_view line = text.substr(cursor, lineFeed - cursor);
  cursor = lineFeed + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace durodivavu
