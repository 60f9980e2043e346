/*
 * Converts between index entries and raw bytes, and moves whole index files between disk and
 * strings.
 */
#include "tests/support/index_files.h"

#include <filesystem>

#include "tests/support/script_data_builder.h"

using namespace durodivavu;

namespace testdata {

std::string Entry(std::string_view name, std::uint16_t value) {
  std::string bytes(name);
  bytes += '\n';
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>(value >> 8);
  return bytes;
}

// A missing file and an empty one give the same result.
std::string ReadIndex(const std::string& path) {
  if (!std::filesystem::is_regular_file(path)) return {};
  const std::vector<unsigned char> bytes = ReadFile(path);
  return {bytes.begin(), bytes.end()};
}

void WriteIndex(const std::string& path, const std::string& bytes) { WriteFile(path, {bytes.begin(), bytes.end()}); }

}  // namespace testdata

namespace testdata {

std::vector<std::string> SplitEntries(const std::string& index) {
  std::vector<std::string> entries;
  // The search resumes behind the two value bytes, since a value may itself hold a line feed: 10
  // is stored as 0A 00. An entry cut short at the end is dropped.
  for (std::size_t at = 0, lineFeed; (lineFeed = index.find('\n', at)) != std::string::npos && lineFeed + 3 <= index.size();
       at = lineFeed + 3) {
    entries.push_back(index.substr(at, lineFeed + 3 - at));
  }
  return entries;
}

std::string JoinEntries(const std::vector<std::string>& entries) {
  std::string index;
  for (const std::string& entry : entries) index += entry;
  return index;
}

}  // namespace testdata
