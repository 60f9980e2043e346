#pragma once
// Finding a name in the data file exactly as a byte-at-a-time scanner would, at the speed of a
// byte search.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "patch/scan/byte_sample.h"

namespace durodivavu {

class DataStream;

// Finds `name` byte for byte, starting at the beginning of the file when rewindFirst is 1 and at
// the stream's position otherwise. A partial match that fails consumes the byte that failed it
// and the scan goes on after that byte: there is no backtracking, so AAB is not found in AAAB.
//
// Found: returns the position just after the match plus offset and leaves the stream there with
// its end-of-file indicator clear. Not found: returns the file's size plus offset and leaves the
// stream at the end with the indicator set. Callers tell the two apart by the indicator.
std::int32_t LocateSymbol(std::string_view name, DataStream& stream, std::uint8_t rewindFirst,
                          std::int32_t offset);

// Locates a constant by its bare name from the start of the file and seeks the stream to its
// value position. Empty when the name is not found or its `width` value bytes would lie past the
// end of the file: nothing may be read or written there.
std::optional<std::int32_t> SeekToValue(DataStream& stream, std::string_view name, int width);

// The byte-at-a-time scanner's verdict on the places where one name occurs as a substring, offered
// in file order. The scanner is fresh (no partial match under way) just after every byte that does
// not occur in the name, so every true match is such an occurrence, and it is confirmed by
// replaying the byte-exact scan only from the last such byte before it.
class SymbolMatcher {
 public:
  // `fresh`: where the scan begins; the scanner is fresh there. `name` must outlive the matcher.
  SymbolMatcher(std::string_view name, std::size_t fresh);

  // `at`: an occurrence of the name at or after Fresh(). The end of the match the scanner finds
  // there, or 0 when it passes over it; Fresh() then lies beyond `at`, and occurrences before it
  // are passed over too.
  std::size_t Confirm(const unsigned char* data, std::size_t size, std::size_t at);
  std::size_t Fresh() const { return fresh_; }
  // Just after the last byte before `at` that the name does not hold, or Fresh() where that lies
  // before it: the scanner is fresh there, whatever came before.
  std::size_t LastFreshPoint(const unsigned char* data, std::size_t at);

 private:
  // A bit per byte value, set up only when a walk back needs more than one byte.
  bool InName(unsigned char byte);

  std::string_view name_;
  std::array<std::uint64_t, 5> inName_{};  // the last word: whether the first four are set up
  std::size_t fresh_;
};

// Finds the first occurrence of a byte string as a plain substring. Skipping with a byte search to the
// pattern's rarest byte, and comparing only where the byte farthest from it matches too, touches
// far fewer bytes than a shift table does among names that share most of the pattern's letters.
class SubstringSearch {
 public:
  SubstringSearch(std::string_view pattern, const ByteRanks& ranks);
  explicit SubstringSearch(std::string_view pattern) : SubstringSearch(pattern, RanksByCommonness()) {}
  // The first occurrence in [first, last), or last when there is none.
  const unsigned char* Find(const unsigned char* first, const unsigned char* last) const;

 private:
  const unsigned char* pattern_;
  std::size_t size_;
  std::size_t anchor_ = 0;  // index of the rarest byte
  std::size_t other_ = 0;   // index of the byte tested with it
};

}  // namespace durodivavu
