#include "settings/read_int_line.h"

#include <algorithm>
#include <limits>

#include "settings/read_text_line.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::int32_t> ReadIntLine(std::string_view text, std::size_t& cursor) {
  const std::optional<std::string_view> line = ReadTextLine(text, cursor);
  if (!line) return std::nullopt;

  std::size_t i = 0;
  while (i < line->size() && IsSpace((*line)[i])) ++i;
  bool negative = false;
  if (i < line->size() && ((*line)[i] == '+' || (*line)[i] == '-')) negative = (*line)[i++] == '-';
  if (i == line->size() || !IsDigit((*line)[i])) return std::nullopt;

  // One past the largest magnitude, so the sum never overflows while the digits are taken.
  constexpr std::int64_t kBeyond = -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min()) + 1;
  std::int64_t magnitude = 0;
  for (; i < line->size() && IsDigit((*line)[i]); ++i) {
    magnitude = std::min(magnitude * 10 + ((*line)[i] - '0'), kBeyond);
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}
