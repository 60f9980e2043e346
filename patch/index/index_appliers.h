#pragma once
// Rewrites every constant an index file names as its recorded original value times a percentage.
// Only the two low value bytes of constants that were found are written. A name the data file no
// longer holds is skipped and added to `missing`; the search for the next name starts where the
// failed one started. An entry no constant can have (a byte outside A-Z, 0-9 and _; in spelld2.dat
// an empty name or one off its list) is never searched and is added to `missing` as well; under a
// prefix an empty name is the constant the prefix names alone.
// False, with nothing scaled, when the index file cannot be read or is too large to be one.
#include <cstdint>
#include <vector>

#include "patch/datafile/constant_layout.h"
#include "patch/index/index_entry.h"

namespace durodivavu {

class DataStream;

// The same over entries already read (the index file's, or those just built to be written).
void ScaleSpellDamage(DataStream& stream, std::int32_t percentage, std::int32_t modifyNpc,
                      const std::vector<IndexEntry>& entries, MissingNames& missing);
void ScaleSpecialSpellDamage(DataStream& stream, std::int32_t percentage, const std::vector<IndexEntry>& entries,
                             MissingNames& missing);
void ScaleRuneCost(DataStream& stream, std::int32_t percentage, const std::vector<IndexEntry>& entries,
                   MissingNames& missing);
void ScaleQuestXp(DataStream& stream, std::int32_t percentage, const std::vector<IndexEntry>& entries,
                  MissingNames& missing);
void ScaleWeaponCondition(DataStream& stream, std::int32_t percentage, const std::vector<IndexEntry>& entries,
                          MissingNames& missing);
void ScaleWeaponDamage(DataStream& stream, std::int32_t percentage, std::int32_t modifyNpc,
                       const std::vector<IndexEntry>& entries, MissingNames& missing);

bool ScaleSpellDamage(DataStream& stream, std::int32_t percentage, std::int32_t modifyNpc, MissingNames& missing);
bool ScaleSpecialSpellDamage(DataStream& stream, std::int32_t percentage, MissingNames& missing);
bool ScaleRuneCost(DataStream& stream, std::int32_t percentage, MissingNames& missing);
bool ScaleQuestXp(DataStream& stream, std::int32_t percentage, MissingNames& missing);
bool ScaleWeaponCondition(DataStream& stream, std::int32_t percentage, MissingNames& missing);
bool ScaleWeaponDamage(DataStream& stream, std::int32_t percentage, std::int32_t modifyNpc, MissingNames& missing);

}  // namespace durodivavu
