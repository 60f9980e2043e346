#include "patch/scan/substring_search.h"

#include <cstring>
#include <string_view>

namespace {

// How common a byte is in names and text: separators and frequent letters high, rare letters low.
constexpr std::array<int, 256> kCommonness = [] {
  constexpr std::string_view kByFrequency = "_\nEAISTNROLDCMUHGPBFWKVYZJQX";
  std::array<int, 256> commonness{};
  for (int c = '0'; c <= '9'; ++c) commonness[static_cast<std::size_t>(c)] = 15;
  for (std::size_t rank = 0; rank < kByFrequency.size(); ++rank) {
    commonness[static_cast<unsigned char>(kByFrequency[rank])] = static_cast<int>(kByFrequency.size() - rank) + 20;
  }
  return commonness;
}();

// Rarer first by the sample's count, then by commonness.
constexpr SubstringSearch::ByteRanks Ranks(const std::array<std::uint32_t, 256>* counts) {
  SubstringSearch::ByteRanks ranks{};
  for (std::size_t b = 0; b < 256; ++b) {
    const std::uint64_t count = counts != nullptr ? (*counts)[b] : 0;
    ranks[b] = count << 32 | static_cast<std::uint32_t>(kCommonness[b]);
  }
  return ranks;
}

constexpr SubstringSearch::ByteRanks kRanksByCommonness = Ranks(nullptr);

}  // namespace

SubstringSearch::ByteRanks SubstringSearch::RanksFrom(const std::array<std::uint32_t, 256>* counts) {
  return Ranks(counts);
}

SubstringSearch::SubstringSearch(std::string_view pattern) : SubstringSearch(pattern, kRanksByCommonness) {}

SubstringSearch::SubstringSearch(std::string_view pattern, const ByteRanks& ranks)
    : pattern_(reinterpret_cast<const unsigned char*>(pattern.data())), size_(pattern.size()) {
  // The first of equals. The rarest so far is kept as its rank in a register: a store to a member
  // might change the pattern's bytes, as far as the compiler knows, and would be waited on.
  std::size_t anchor = 0;
  std::uint64_t rarest = size_ > 0 ? ranks[pattern_[0]] : 0;
  for (std::size_t i = 1; i < size_; ++i) {
    const std::uint64_t rank = ranks[pattern_[i]];
    if (rank < rarest) {
      anchor = i;
      rarest = rank;
    }
  }
  anchor_ = anchor;
  // The byte farthest from the anchor: in a name followed by its line feed, the line feed.
  if (size_ > 0) other_ = anchor_ < size_ - 1 - anchor_ ? size_ - 1 : 0;
}

const unsigned char* SubstringSearch::Find(const unsigned char* first, const unsigned char* last) const {
  if (size_ == 0) return first;
  if (static_cast<std::size_t>(last - first) < size_) return last;
  const unsigned char* from = first + anchor_;
  const unsigned char* end = last - (size_ - 1 - anchor_);  // the anchor of the last place that fits
  while (from < end) {
    const void* hit = std::memchr(from, pattern_[anchor_], static_cast<std::size_t>(end - from));
    if (hit == nullptr) return last;
    const unsigned char* candidate = static_cast<const unsigned char*>(hit) - anchor_;
    // Among upper-case names the anchor alone matches often: one more byte first is cheaper
    // than a comparison call at every such place.
    if (candidate[other_] == pattern_[other_] && std::memcmp(candidate, pattern_, size_) == 0) return candidate;
    from = static_cast<const unsigned char*>(hit) + 1;
  }
  return last;
}
