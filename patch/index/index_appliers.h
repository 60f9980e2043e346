#pragma once
// Rewrites every constant an index file names as its recorded original value times a percentage.
// Only the two low value bytes of constants that were found are written. A name the data file no
// longer holds is skipped and added to `missing`; the search for the next name starts where the
// failed one started. An entry no constant can have (a byte outside A-Z, 0-9 and _; in spelld2.dat
// an empty name or one off its list) is never searched and is added to `missing` as well; under a
// prefix an empty name is the constant the prefix names alone.
// False, with nothing scaled, when the index file cannot be read or is too large to be one.
#include <cstdint>

#include "patch/datafile/constant_layout.h"

namespace durodivavu {

class DataStream;

bool ScaleSpellDamage(DataStream& stream, std::int32_t percentage, std::int32_t modifyNpc, MissingNames& missing);
bool ScaleSpecialSpellDamage(DataStream& stream, std::int32_t percentage, MissingNames& missing);
bool ScaleRuneCost(DataStream& stream, std::int32_t percentage, MissingNames& missing);
bool ScaleQuestXp(DataStream& stream, std::int32_t percentage, MissingNames& missing);
bool ScaleWeaponCondition(DataStream& stream, std::int32_t percentage, MissingNames& missing);
bool ScaleWeaponDamage(DataStream& stream, std::int32_t percentage, std::int32_t modifyNpc, MissingNames& missing);

}  // namespace durodivavu
