#include "patch/index/index_entry.h"

#include <algorithm>
#include <cstdint>

#include "platform/file_ops.h"

namespace durodivavu {

std::string NameForReport(std::string_view name) {
  constexpr std::size_t kShown = 40;
  if (name.empty()) return "(an empty name)";
  std::string shown;
  for (char c : name.substr(0, kShown)) shown.push_back(c >= 0x20 && c < 0x7F ? c : '?');
  if (name.size() > kShown) shown += "...";
  return shown;
}

void AppendIndexEntry(std::string& index, std::string_view name, unsigned char lo, unsigned char hi) {
  index.append(name);
  index.push_back('\n');
  index.push_back(static_cast<char>(lo));
  index.push_back(static_cast<char>(hi));
}

std::vector<IndexEntry> ParseIndexEntries(const std::vector<unsigned char>& bytes) {
  std::vector<IndexEntry> entries;
  entries.reserve(bytes.size() / 8);  // an entry of a real index is longer: few regrowths, no count
  auto at = bytes.begin();
  while (at != bytes.end()) {
    const auto lineEnd = std::find(at, bytes.end(), '\n');
    if (bytes.end() - lineEnd < 3) break;  // the line feed and both value bytes must be there
    IndexEntry entry;
    entry.nameLine.assign(at, lineEnd + 1);
    entry.lo = lineEnd[1];
    entry.hi = lineEnd[2];
    entries.push_back(std::move(entry));
    at = lineEnd + 3;
  }
  return entries;
}

std::optional<std::vector<IndexEntry>> ReadIndexFile(const std::string& path) {
  const platform::OpenFile file = platform::OpenFileAt(path, platform::FileMode::Read);
  if (!file) return std::nullopt;
  std::vector<unsigned char> bytes;
  // One byte more than an index can hold tells one that is larger.
  if (!platform::FileReadAll(file.get(), bytes, kIndexFileSizeLimit + 1) || bytes.size() > kIndexFileSizeLimit) {
    return std::nullopt;
  }
  return ParseIndexEntries(bytes);
}

}  // namespace durodivavu
