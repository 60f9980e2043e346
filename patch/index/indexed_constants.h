#pragma once
// Where the constants an index file names are in the data file. Each entry is searched as the
// category's prefix followed by the entry's name line, forward from the previous match or, for
// the special spells, from the start of the file; its value lies 28 bytes behind the line feed.
#include <cstdint>
#include <functional>
#include <string_view>

#include "patch/datafile/constant_layout.h"
#include "patch/index/categories.h"
#include "patch/index/index_entry.h"

namespace durodivavu {

class DataStream;

using IndexedConstantVisitor = std::function<void(const IndexEntry& entry, std::int32_t valuePosition)>;

// Calls `visit` for each entry of the category's index file whose constant the data file holds,
// in index order, from the stream's position; entries `leaveOut` picks are skipped and do not move
// the search. A name the file no longer holds is added to `missing`, and the search for the next
// name starts where the failed one started. An entry no constant can have (an empty name, a byte
// outside A-Z, 0-9 and _, a name `onlyNames` refuses) is damaged: it is never searched, and is
// added to `missing` as well. The work stays a few passes over the data file whatever the index
// holds (IndexedNameSearch). The visitor leaves the stream where the next search begins. False,
// visiting nothing, when the index file cannot be read or is too large to be one.
bool VisitIndexedConstants(DataStream& stream, const IndexedCategory& category, EntryFilter leaveOut,
                           MissingNames& missing, const IndexedConstantVisitor& visit);

}  // namespace durodivavu
