#pragma once
// Index files as the tests see them: entries spelled out as bytes, and whole files as strings.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testdata {

// One entry: the name, a line feed and the value's two low bytes.
std::string Entry(std::string_view name, std::uint16_t value);

// An index's entries as they stand in its bytes, each whole, and back.
std::vector<std::string> SplitEntries(const std::string& index);
std::string JoinEntries(const std::vector<std::string>& entries);

// The file's bytes; empty when it cannot be read.
std::string ReadIndex(const std::string& path);
void WriteIndex(const std::string& path, const std::string& bytes);

}  // namespace testdata
