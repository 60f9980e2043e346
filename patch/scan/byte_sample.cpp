#include "patch/scan/byte_sample.h"

#include <algorithm>
#include <string_view>

namespace durodivavu {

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
constexpr ByteRanks Ranks(const std::array<std::uint32_t, 256>& counts) {
  ByteRanks ranks{};
  for (std::size_t b = 0; b < 256; ++b) ranks[b] = std::uint64_t{counts[b]} << 32 | static_cast<std::uint32_t>(kCommonness[b]);
  return ranks;
}

constexpr ByteRanks kRanksByCommonness = Ranks({});

}  // namespace

const ByteRanks& RanksByCommonness() { return kRanksByCommonness; }

ByteRanks SampledByteRanks(std::span<const unsigned char> bytes) {
  // Counted four ways at once: a run of one byte value would otherwise wait on its own count.
  std::uint32_t counts[4][256] = {};
  constexpr std::size_t kSlices = 16, kSlice = 2048;
  const std::size_t size = bytes.size();
  const std::size_t step = std::max<std::size_t>(size / kSlices, kSlice);
  for (std::size_t at = 0; at < size; at += step) {
    const std::size_t length = std::min(size - at, kSlice);
    const unsigned char* slice = bytes.data() + at;
    std::size_t i = 0;
    for (; i + 4 <= length; i += 4) {
      ++counts[0][slice[i]];
      ++counts[1][slice[i + 1]];
      ++counts[2][slice[i + 2]];
      ++counts[3][slice[i + 3]];
    }
    for (; i < length; ++i) ++counts[0][slice[i]];
  }
  std::array<std::uint32_t, 256> total{};
  for (std::size_t b = 0; b < 256; ++b) total[b] = counts[0][b] + counts[1][b] + counts[2][b] + counts[3][b];
  return Ranks(total);
}

}  // namespace durodivavu
