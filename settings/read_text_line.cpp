/*
 * Cuts a text into lines, one per call, with the caller's cursor as the only state between calls.
 */
#include "settings/read_text_line.h"

namespace durodivavu {

std::optional<std::string_view> ReadTextLine(std::string_view text, std::size_t& cursor) {
  if (cursor >= text.size()) return std::nullopt;
  const std::size_t end = text.find_first_of("\r\n", cursor);
  if (end == std::string_view::npos) {
    std::string_view last = text.substr(cursor);
    cursor = text.size();
    return last;
  }
  const std::string_view line = text.substr(cursor, end - cursor);
  // In "a\r\nb" from 0, `end` is 1 and the cursor goes to 3.
  cursor = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  return line;
}

}  // namespace durodivavu
