#include "patch/index/indexed_constants.h"

#include <string>

#include "patch/datafile/data_stream.h"
#include "patch/scan/indexed_name_search.h"

namespace durodivavu {

namespace {

// Whether an entry can name a constant of the category. Under a prefix an empty name is the
// constant the prefix names alone; without one it would search a bare line feed.
bool Searchable(const IndexedCategory& category, std::string_view name) {
  const bool nameBytes = IsConstantNamePart(name) || (name.empty() && !category.prefix.empty());
  return nameBytes && (category.onlyNames == nullptr || category.onlyNames(name));
}

}  // namespace

bool VisitIndexedConstants(DataStream& stream, const IndexedCategory& category, EntryFilter leaveOut,
                           MissingNames& missing, const IndexedConstantVisitor& visit) {
  const auto entries = ReadIndexFile(category.indexFile);
  if (!entries) return false;
  VisitIndexedConstants(stream, {category, *entries, leaveOut}, missing, visit);
  return true;
}

void VisitIndexedConstants(DataStream& stream, const IndexedEntries& given, MissingNames& missing,
                           const IndexedConstantVisitor& visit) {
  const IndexedCategory& category = given.category;
  const std::vector<IndexEntry>& entries = given.entries;
  const EntryFilter leaveOut = given.leaveOut;
  IndexedNameSearch search(stream, category.prefix, entries);
  std::int32_t next = stream.Tell();  // where the next forward search begins
  for (const IndexEntry& entry : entries) {
    if (!Searchable(category, entry.Name())) {
      missing.push_back(NameForReport(std::string(category.prefix) + std::string(entry.Name())));
      continue;
    }
    if (leaveOut != nullptr && leaveOut(entry.nameLine)) continue;
    const std::optional<std::int32_t> end = search.Find(entry.nameLine, category.fromStartOfFile ? 0 : next);
    // Worked out past the range of a position, which a value near the end of a 2 GiB file leaves.
    const std::int64_t value = end ? *end + kSkippedBytes : 0;
    if (!end || value > std::int64_t{stream.Size()} - 2) {
      missing.push_back(std::string(category.prefix) + std::string(entry.Name()));
      continue;
    }
    const std::int32_t position = static_cast<std::int32_t>(value);
    if (const std::optional<std::uint16_t> word = visit(entry, position)) search.WriteWord(position, *word);
    next = position + 2;
  }
  stream.Seek(next);
}

}  // namespace durodivavu
