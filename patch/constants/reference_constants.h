#pragma once
// How a reference constant is read: the constant of a category that holds 100 in an unmodified
// game and is scaled like every other of its category (index/categories.h), so that its value
// tells the percentage last applied. Import reads the settings from them; Apply reads them to
// know whether a category is still at the game's own values before it records them.
#include <cstdint>
#include <optional>
#include <string_view>

namespace durodivavu {

class DataStream;

// The constant's two low value bytes as a number, located by its bare name from the start of the
// file; empty when the file does not hold it.
std::optional<std::uint16_t> ReadReferenceConstant(DataStream& stream, std::string_view name);

}  // namespace durodivavu
