#include "patch/index/indexed_constants.h"

#include <optional>
#include <string>

#include "patch/datafile/data_stream.h"
#include "patch/scan/indexed_name_search.h"

namespace durodivavu {

bool VisitIndexedConstants(DataStream& stream, const IndexedCategory& category, EntryFilter leaveOut,
                           MissingNames& missing, const IndexedConstantVisitor& visit) {
  const auto entries = ReadIndexFile(category.indexFile);
  if (!entries) return false;
  IndexedNameSearch search(stream, category.prefix, *entries);
  std::int32_t next = stream.Tell();  // where the next forward search begins
  for (const IndexEntry& entry : *entries) {
    if (!IsConstantNamePart(entry.Name()) || (category.onlyNames != nullptr && !category.onlyNames(entry.Name()))) {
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
    visit(entry, static_cast<std::int32_t>(value));
    next = stream.Tell();
  }
  stream.Seek(next);
  return true;
}

}  // namespace durodivavu
