#pragma once
// One entry of an index file: a name line (the stored name and its line feed) and the two raw
// low bytes of the constant's value when the index was built. Index files are these entries back
// to back, with no header or terminator; the value bytes are data, whatever they look like.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace durodivavu {

struct IndexEntry {
  std::string nameLine;
  unsigned char lo = 0;
  unsigned char hi = 0;

  std::string_view Name() const { return std::string_view(nameLine).substr(0, nameLine.size() - 1); }
};

// Real index files are a few kilobytes; a larger one than this is damaged and is not read.
inline constexpr std::size_t kIndexFileSizeLimit = std::size_t{1} << 20;
// A name as a message can show it: bytes outside printable ASCII as '?', a long one shortened.
std::string NameForReport(std::string_view name);

// `name` must not hold a line feed; the entry's own line feed is added.
void AppendIndexEntry(std::string& index, std::string_view name, unsigned char lo, unsigned char hi);

// Every whole entry, in file order. Lines are taken whole, whatever their length; a last line
// without its line feed or its two value bytes is no entry and is dropped.
std::vector<IndexEntry> ParseIndexEntries(const std::vector<unsigned char>& bytes);

// Empty when the file cannot be opened or read, or is larger than kIndexFileSizeLimit.
std::optional<std::vector<IndexEntry>> ReadIndexFile(const std::string& path);

}  // namespace durodivavu
