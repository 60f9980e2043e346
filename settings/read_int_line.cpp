/*
 * Takes one line through ReadTextLine, then scans it for a number. The cursor has moved on before
 * the scan, so a line without a usable number is used up and the next call reads the line after
 * it.
 */
#include "settings/read_int_line.h"

#include "common/decimal_number.h"
#include "settings/read_text_line.h"

namespace durodivavu {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

std::optional<std::int32_t> ReadIntLine(std::string_view text, std::size_t& cursor) {
  const std::optional<std::string_view> line = ReadTextLine(text, cursor);
  if (!line) return std::nullopt;

  std::size_t i = 0;
  while (i < line->size() && IsSpace((*line)[i])) ++i;
  const DecimalNumber number = ScanDecimal(*line, i);
  // The range check comes before the cast below, which therefore cannot change the value.
  if (!number.hasDigits || !number.FitsInt32()) return std::nullopt;
  return static_cast<std::int32_t>(number.value);
}

}  // namespace durodivavu
