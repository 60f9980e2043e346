/*
 * Accepts a text only when blanks, one scanned number and blanks again use it up entirely.
 */
#include "common/dialog_integer.h"

#include "common/decimal_number.h"

namespace durodivavu {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  return pos;
}

}  // namespace

std::optional<std::int32_t> ParseDialogInteger(std::string_view text) {
  const DecimalNumber number = ScanDecimal(text, SkipBlanks(text, 0));
  // For "12 x" the second skip stops at index 3 of 4, so the result is nullopt.
  if (!number.hasDigits || !number.FitsInt32() || SkipBlanks(text, number.end) != text.size()) return std::nullopt;
  return static_cast<std::int32_t>(number.value);
}

}  // namespace durodivavu
