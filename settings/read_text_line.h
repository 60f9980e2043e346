#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace durodivavu {

// The line of `text` that starts at `cursor`, whole and without its line break; moves `cursor`
// past it. A line ends at a line feed, a carriage return and line feed, or a carriage return alone,
// as editors on each system save it; a final line without a line break is taken whole. nullopt at
// the end.
std::optional<std::string_view> ReadTextLine(std::string_view text, std::size_t& cursor);

}  // namespace durodivavu
