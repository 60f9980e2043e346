#pragma once
#include <cstdint>

#include "patch/index/indexed_constants.h"

namespace durodivavu {

class DataStream;

// True when the data file looks scaled from this very index at `percentage`: every entry whose
// constant the file holds, NPC entries left out (their scaling depends on a check box), holds the
// recorded value scaled by it, and there is at least one such entry. False also when the index
// file cannot be read. Reads from the start of the file and writes nothing.
bool ScaledFromIndex(DataStream& stream, const IndexedCategory& category, std::int32_t percentage);

// True when the category's index describes this very file: every constant it records, NPC entries
// included, is in the file and holds the value recorded for it. False also when the index file
// cannot be read or holds an entry no constant can have. Reads from the start and writes nothing.
bool HoldsRecordedValues(DataStream& stream, const IndexedCategory& category);

}  // namespace durodivavu
