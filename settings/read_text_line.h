#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace durodivavu {

// The line of `text` that starts at `cursor`, whole and without its line break; moves `cursor`
// past it. A carriage return before the line feed is dropped, so files written on Windows read
// the same everywhere; a final line without a line break is taken whole. nullopt at the end.
std::optional<std::string_view> ReadTextLine(std::string_view text, std::size_t& cursor);

}  // namespace durodivavu
