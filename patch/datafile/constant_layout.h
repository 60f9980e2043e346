#pragma once
// What a constant is in the data file: its name (upper-case letters, digits and underscores), a
// line feed, bytes the program never touches, then its 4-byte little-endian value.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace durodivavu {

// Between the line feed that ends a constant's name and its value.
inline constexpr std::int32_t kSkippedBytes = 28;
// From the end of a constant's name to its value: the line feed and the skipped bytes.
inline constexpr std::int32_t kNameToValue = 1 + kSkippedBytes;

inline constexpr std::array<bool, 256> kConstantNameBytes = [] {
  std::array<bool, 256> bytes{};
  for (int b = 0; b < 256; ++b) bytes[static_cast<std::size_t>(b)] = (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_';
  return bytes;
}();

// A byte a constant's name can hold: an upper-case letter, a digit or the underscore. -1 (no
// byte) is none.
inline bool IsConstantNameByte(int byte) {
  return byte >= 0 && byte < 256 && kConstantNameBytes[static_cast<std::size_t>(byte)];
}

// Whether `name` can be part of a constant's name: one or more name bytes.
inline bool IsConstantNamePart(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (!kConstantNameBytes[static_cast<unsigned char>(c)]) return false;
  }
  return true;
}

// Names of constants a command looked for and the data file lacked, for the command to report.
using MissingNames = std::vector<std::string>;

}  // namespace durodivavu
