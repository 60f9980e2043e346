/*
 * Skips white space and saturates the number found there; whatever follows the digits is ignored.
 */
#include "common/leading_integer.h"

#include "common/decimal_number.h"

namespace durodivavu {

namespace {

// The range covers codes 9 to 13.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::int32_t LeadingInteger(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  return ScanDecimal(text, pos).Saturated();  // no digits: 0
}

}  // namespace durodivavu
