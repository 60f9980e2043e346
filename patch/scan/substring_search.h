#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Finds the first occurrence of a byte string. The game's data file is a symbol table of
// upper-case names followed by bytecode: skipping with memchr to the pattern's rarest-looking
// letter, and comparing only where the byte farthest from it matches too, touches far fewer bytes
// than a shift table does among names that share most of the pattern's letters.
class SubstringSearch {
 public:
  // By byte: the lower, the rarer. Worked out once for a text, not for each pattern.
  using ByteRanks = std::array<std::uint64_t, 256>;
  // `counts`: how often each byte occurs in a sample of the text; the pattern's byte the text
  // holds least often is then its anchor. Without counts, the rarest-looking letter is.
  static ByteRanks RanksFrom(const std::array<std::uint32_t, 256>* counts);

  SubstringSearch(std::string_view pattern, const ByteRanks& ranks);
  explicit SubstringSearch(std::string_view pattern);
  // The first occurrence in [first, last), or last when there is none.
  const unsigned char* Find(const unsigned char* first, const unsigned char* last) const;

 private:
  const unsigned char* pattern_;
  std::size_t size_;
  std::size_t anchor_ = 0;  // index of the rarest-looking byte
  std::size_t other_ = 0;   // index of the byte tested with it
};
