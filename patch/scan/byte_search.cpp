#include "patch/scan/byte_search.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace durodivavu {

namespace {

// Bit i set where byte i of the sixteen at `at` is the sought one.
unsigned Matches(const unsigned char* at, __m128i wanted) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted)));
}

}  // namespace

const unsigned char* FindByteSse2(const unsigned char* first, const unsigned char* last, unsigned char byte) {
  if (last - first < 16) {
    while (first != last && *first != byte) ++first;
    return first;
  }
  // No load reaches outside the range, so no byte beyond it can be taken for a match and the
  // sanitizers have nothing to report.
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(byte));
  for (; last - first >= 16; first += 16) {
    if (const unsigned mask = Matches(first, wanted); mask != 0) return first + __builtin_ctz(mask);
  }
  if (first == last) return last;
  // The bytes this block shares with the one before hold no match: its first set bit is new.
  const unsigned char* tail = last - 16;
  const unsigned mask = Matches(tail, wanted);
  return mask != 0 ? tail + __builtin_ctz(mask) : last;
}

}  // namespace durodivavu

#endif
