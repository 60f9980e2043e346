#pragma once
// What Apply finds beside the data file before it decides anything: the record of the data file's
// changes, the kept copy as it looks against the data file, the six index files in place.
#include <array>
#include <optional>
#include <string>

#include "patch/commands/index_block_plan.h"
#include "patch/datafile/changes_record.h"
#include "patch/datafile/kept_copy.h"
#include "patch/index/categories.h"

namespace durodivavu {

class DataStream;

// An index file as the run found it, read once.
struct IndexInPlace {
  IndexBlockFacts::IndexFile state = IndexBlockFacts::IndexFile::Absent;
  // Present: its bytes; nullopt when they could not be read whole or are too many for an index.
  std::optional<std::string> bytes;
};
using IndexesInPlace = std::array<IndexInPlace, kIndexedCategories.size()>;

struct ApplyFacts {
  ChangesRecordLook recordRead;
  RecordAgainstFile against;  // the record settled against the data file as read
  KeptCopyLook look;
  IndexesInPlace inPlace;

  // The record, when it is one of a file of this size.
  const ChangesRecord* Written() const { return against.forThisFile ? &against.settled : nullptr; }
  // The data file still holds the values this program left in it: most of them, as after another
  // program changed a few, never a few by chance, as in a file of another version put in its place.
  bool CarriesOwnWrites() const {
    return against.forThisFile && against.carried > 0 && 2 * against.carried >= against.settled.bytes.size();
  }
};

ApplyFacts FindApplyFacts(const DataStream& stream, const std::string& path);

std::uint64_t DigestOfText(const std::string& text);
// Whether every index file in place is what these digests record.
bool EveryIndexHas(const IndexesInPlace& inPlace, const IndexDigests& digests);

}  // namespace durodivavu
