#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DataStream;

// From the end of a constant's name (before its line feed) to its value.
inline constexpr std::int32_t kNameToValue = 29;

// Names of constants a command looked for and the data file lacked, for the command to report.
using MissingNames = std::vector<std::string>;

// Locates a constant by its bare name from the start of the file and seeks the stream to its
// value position. Empty when the name is not found or its `width` value bytes would lie past the
// end of the file: nothing may be read or written there.
std::optional<std::int32_t> SeekToValue(DataStream& stream, std::string_view name, int width);
