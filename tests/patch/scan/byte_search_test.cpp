#include "patch/scan/byte_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

using namespace durodivavu;

namespace {

using Search = const unsigned char* (*)(const unsigned char*, const unsigned char*, unsigned char);

struct NamedSearch {
  const char* name;
  Search search;
};

// The search the build uses, and the SSE2 one in every build that has it, so that the native
// suite checks the routine the Windows build uses too.
constexpr NamedSearch kSearches[] = {
    {"FindByte", FindByte},
#if defined(__SSE2__)
    {"FindByteSse2", FindByteSse2},
#endif
};

// Every start alignment, every length up to a few hundred bytes and every place of the first
// occurrence, with more after it or none at all. The bytes around the range are the sought one,
// so a search that looks beyond either end of the range answers wrongly. The bytes that differ
// from the sought one in the sign bit alone, or in its lowest, are in the range: movemask reads
// the sign bits.
TEST(FindByte, FindsTheFirstOccurrenceAtEveryPlaceAndAlignment) {
  constexpr unsigned char kBytes[] = {0x00, 0x01, 0x7F, 0x80, 0x81, 0xFE, 0xFF, 'A'};
  constexpr std::size_t kGuard = 64;
  constexpr std::size_t kLongest = 300;
  alignas(16) unsigned char buffer[kGuard + 16 + kLongest + kGuard];
  std::mt19937 random(20261226);
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };

  for (const unsigned char sought : {0x00, 0x7F, 0x80, 0xFF}) {
    unsigned char others[std::size(kBytes)];
    std::size_t otherCount = 0;
    for (unsigned char b : kBytes) {
      if (b != sought) others[otherCount++] = b;
    }
    for (std::size_t align = 0; align < 16; ++align) {
      for (std::size_t length = 0; length <= kLongest; ++length) {
        std::fill(std::begin(buffer), std::end(buffer), sought);
        unsigned char* first = buffer + kGuard + align;
        unsigned char* last = first + length;
        for (unsigned char* p = first; p != last; ++p) *p = others[pick(otherCount)];
        for (std::size_t at = 0; at <= length; ++at) {  // at == length: not in the range
          const std::size_t later = at < length ? pick(3) : 0;
          unsigned char* changed[3] = {};
          for (std::size_t i = 0; i < later; ++i) changed[i] = first + at + pick(length - at);
          if (at < length) first[at] = sought;
          for (std::size_t i = 0; i < later; ++i) *changed[i] = sought;
          for (const NamedSearch& s : kSearches) {
            ASSERT_EQ(s.search(first, last, sought), first + at)
                << s.name << ": byte " << int{sought} << ", alignment " << align << ", length " << length;
          }
          for (std::size_t i = 0; i < later; ++i) *changed[i] = others[pick(otherCount)];
          if (at < length) first[at] = others[pick(otherCount)];
        }
      }
    }
  }
}

}  // namespace
