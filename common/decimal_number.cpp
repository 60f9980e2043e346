/*
 * Scans a signed run of digits into 64 bits, from which a reader either tests the 32-bit range or
 * takes the nearest 32-bit value.
 */
#include "common/decimal_number.h"

#include <algorithm>
#include <limits>

namespace durodivavu {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
// 2147483649: even negated it lies one below kMin, so FitsInt32 refuses it with either sign.
constexpr std::int64_t kBeyond = -kMin + 1;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool DecimalNumber::FitsInt32() const { return value >= kMin && value <= kMax; }

std::int32_t DecimalNumber::Saturated() const { return static_cast<std::int32_t>(std::clamp(value, kMin, kMax)); }

DecimalNumber ScanDecimal(std::string_view text, std::size_t pos) {
  DecimalNumber number;
  number.end = pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  std::int64_t magnitude = 0;
  const std::size_t digits = pos;
  for (; pos < text.size() && IsDigit(text[pos]); ++pos) magnitude = std::min(magnitude * 10 + (text[pos] - '0'), kBeyond);
  // A lone sign counts as no number: end still points at the sign, not after it.
  if (pos == digits) return number;
  number.hasDigits = true;
  number.value = negative ? -magnitude : magnitude;
  number.end = pos;
  return number;
}

}  // namespace durodivavu
