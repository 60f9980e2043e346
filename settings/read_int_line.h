#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace durodivavu {

// Reads the next line (as ReadTextLine) and returns the decimal number at its start, read as
// "%d" reads it: leading white space skipped, an optional sign, then digits; anything after them
// is ignored. nullopt when the text has ended, or the line holds no number a 32-bit signed
// integer can hold.
std::optional<std::int32_t> ReadIntLine(std::string_view text, std::size_t& cursor);

}  // namespace durodivavu
