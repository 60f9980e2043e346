#pragma once
// Which byte of a searched name the scanner skips to: the one the data file holds least often.
// The symbol table is upper-case names, so a name's rarest letter in this very file stops the
// byte search far less often than a letter that is rare in English text.
#include <array>
#include <cstdint>
#include <span>

namespace durodivavu {

// By byte value: the lower, the rarer.
using ByteRanks = std::array<std::uint64_t, 256>;

// From how common a byte is in names and text alone, for a text with no sample.
const ByteRanks& RanksByCommonness();

// From how often each byte occurs in sixteen slices spread over `bytes`, ties broken by
// commonness: a little counting, and enough of the symbol table among them to tell its rare
// letters from its common ones.
ByteRanks SampledByteRanks(std::span<const unsigned char> bytes);

}  // namespace durodivavu
