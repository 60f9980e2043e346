#pragma once
#include <cstdint>
#include <string_view>

class DataStream;

// Finds `name` byte for byte, starting at the beginning of the file when rewindFirst is 1 and at
// the stream's position otherwise. A partial match that fails consumes the byte that failed it
// and the scan goes on after that byte: there is no backtracking, so AAB is not found in AAAB.
//
// Found: returns the position just after the match plus offset and leaves the stream there with
// its end-of-file indicator clear. Not found: returns the file's size plus offset and leaves the
// stream at the end with the indicator set. Callers tell the two apart by the indicator.
std::int32_t LocateSymbol(std::string_view name, DataStream& stream, std::uint8_t rewindFirst,
                          std::int32_t offset);
