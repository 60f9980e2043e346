#pragma once
#include <cstdint>

namespace durodivavu {

// The size of the data file the index files were built from, from the settings file; 0 when none
// is on record. Apply rebuilds an existing index when the data file's size differs from it.
extern std::int32_t g_nStoredDatSize;

}  // namespace durodivavu
