#pragma once
// How the builders take a constant into an index, from a stream left just behind a search string.
#include <cstdint>
#include <string>
#include <string_view>

class DataStream;

// Between the line feed that ends a constant's name and its value.
inline constexpr std::int32_t kSkippedBytes = 28;

// Reads the name characters (A-Z, 0-9, _) up to the first other byte, which is consumed and not
// stored, then records the name with the two bytes 28 bytes behind the consumed one.
//
// Records nothing and returns false when the name runs into the end of the file or the two bytes
// would lie past it: they would be no constant's value. No later occurrence can have its value
// inside the file either, so callers end their scan.
bool RecordEntry(DataStream& stream, std::string& index);

// Appends the entry `name` with the two bytes `skip` bytes on from the stream's position and
// leaves the stream after them. False, with nothing appended, when the file does not hold them.
bool RecordValueBytes(DataStream& stream, std::int32_t skip, std::string_view name, std::string& index);
