/*
 * Turns the text of a dialog field into a 32-bit integer: blanks, one optional sign, decimal
 * digits and blanks again, with nullopt for anything else.
 */
#include "platform/dialog_integer.h"

#include <limits>

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::int32_t> ParseDialogInteger(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;

  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    negative = text[pos] == '-';
    ++pos;
  }

  const std::size_t digitsStart = pos;
  // Large enough to tell any 32-bit value from an overflow without wrapping.
  std::int64_t magnitude = 0;
  // One past the maximum, because the magnitude of -2147483648 is 2147483648.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  while (pos < text.size() && IsDigit(text[pos])) {
    magnitude = magnitude * 10 + (text[pos] - '0');
    // Checked after each digit, so the next multiplication starts from at most 2147483648 and
    // stays far inside 64 bits.
    if (magnitude > kLimit) return std::nullopt;
    ++pos;
  }
  // Empty text, blanks alone and a lone sign end here.
  if (pos == digitsStart) return std::nullopt;

  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  if (pos != text.size()) return std::nullopt;

  const std::int64_t value = negative ? -magnitude : magnitude;
  // Stops 2147483648 without a minus sign, which the loop lets through.
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace platform
