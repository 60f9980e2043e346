#pragma once
// The number at the start of an edit's text, as the C library's atoi reads it: a reading that
// never fails, whatever the text. No platform header, so it is tested natively.
#include <cstdint>
#include <string_view>

namespace durodivavu {

// White space, an optional sign, then as many digits as follow; 0 when there are none. A number
// beyond 32 bits gives the nearest 32-bit value: the run-time's own atoi would wrap it around, so
// that a long digit string could read as a small number.
std::int32_t LeadingInteger(std::string_view text);

}  // namespace durodivavu
