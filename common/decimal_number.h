#pragma once
// The one decimal scanner behind every reader of a typed or stored number. Each reader keeps its
// own rules on top: which blanks it skips first, whether digits must follow, what lies after them,
// and what a number beyond 32 bits means.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace durodivavu {

struct DecimalNumber {
  // An optional sign and the digits after it, the magnitude held at 2^31 + 1 so that it never
  // overflows and a number beyond 32 bits is still told from the largest and smallest ones.
  std::int64_t value = 0;
  bool hasDigits = false;
  std::size_t end = 0;  // just after the last digit, or where the scan began when there is none

  bool FitsInt32() const;
  // The nearest 32-bit value.
  std::int32_t Saturated() const;
};

// Reads an optional sign and as many decimal digits as follow, from `pos` on.
DecimalNumber ScanDecimal(std::string_view text, std::size_t pos);

}  // namespace durodivavu
