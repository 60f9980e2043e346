/*
 * Looks up an index file's constants in the data file one by one and hands each value's position
 * to a callback. Both share the stream, so a forward search begins wherever the callback left it.
 */
#include "patch/indexed_constants.h"

#include <string>

#include "patch/data_stream.h"
#include "patch/locate_symbol.h"

bool VisitIndexedConstants(DataStream& stream, const IndexedCategory& category, EntryFilter leaveOut,
                           MissingNames& missing, const IndexedConstantVisitor& visit) {
  const auto entries = ReadIndexFile(category.indexFile);
  if (!entries) return false;
  constexpr std::int32_t kValueOffset = 28;  // from the end of the name's line feed
  for (const IndexEntry& entry : *entries) {
    if (leaveOut != nullptr && leaveOut(entry.nameLine)) continue;
    const std::string search = std::string(category.prefix) + entry.nameLine;
    const std::int32_t start = stream.Tell();
    const std::int32_t value = LocateSymbol(search, stream, category.fromStartOfFile ? 1 : 0, kValueOffset);
    // Both value bytes must fit: in a 100-byte file, 98 is the last position accepted.
    if (stream.Eof() || value > stream.Size() - 2) {
      missing.push_back(std::string(category.prefix) + std::string(entry.Name()));
      // A failed scan ends at the end of the file, where later forward searches would miss too.
      stream.Seek(start);
      continue;
    }
    visit(entry, value);
  }
  return true;
}
