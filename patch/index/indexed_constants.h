#pragma once
// Where the constants an index file names are in the data file. Each entry is searched as the
// category's prefix followed by the entry's name line, forward from the previous match or, for
// the special spells, from the start of the file; its value lies 28 bytes behind the line feed.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "patch/datafile/constant_layout.h"
#include "patch/index/categories.h"
#include "patch/index/index_entry.h"

namespace durodivavu {

class DataStream;

// The word to write at the constant's value position, or nothing to write.
using IndexedConstantVisitor =
    std::function<std::optional<std::uint16_t>(const IndexEntry& entry, std::int32_t valuePosition)>;

// Calls `visit` for each entry of the category's index file whose constant the data file holds,
// in index order, from the stream's position, and writes the word it returns; entries `leaveOut`
// picks are skipped and do not move the search. The next search begins behind the value's two low
// bytes. A name the file no longer holds is added to `missing`, and the search for the next name
// starts where the failed one started. An entry no constant can have (a byte outside A-Z, 0-9 and
// _; without a prefix an empty name; a name `onlyNames` refuses) is damaged: it is never searched,
// and is added to `missing` as well. Under a prefix an empty name is the constant the prefix names
// alone. Each entry gets the answer the byte-at-a-time scan gives on the bytes as they are then,
// and the work stays a few passes over the data file whatever the index holds (IndexedNameSearch).
// False, visiting nothing, when the index file cannot be read or is too large to be one.
bool VisitIndexedConstants(DataStream& stream, const IndexedCategory& category, EntryFilter leaveOut,
                           MissingNames& missing, const IndexedConstantVisitor& visit);

// Entries of a category given instead of its index file, those `leaveOut` picks to be skipped.
struct IndexedEntries {
  const IndexedCategory& category;
  const std::vector<IndexEntry>& entries;
  EntryFilter leaveOut = nullptr;
};
// The same over entries given instead of the category's index file.
void VisitIndexedConstants(DataStream& stream, const IndexedEntries& given, MissingNames& missing,
                           const IndexedConstantVisitor& visit);

}  // namespace durodivavu
