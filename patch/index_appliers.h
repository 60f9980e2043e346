#pragma once
// Rewrites every constant an index file names as its recorded original value times a percentage.
// Only the two low value bytes of constants that were found are written. A name the data file no
// longer holds is skipped and added to `missing`; the search for the next name starts where the
// failed one started. An index file that cannot be read scales nothing.
#include <cstdint>

#include "patch/constant_value.h"

class DataStream;

void ScaleSpellDamage(DataStream& stream, std::int32_t percentage, std::int32_t modifyNpc, MissingNames& missing);
void ScaleSpecialSpellDamage(DataStream& stream, std::int32_t percentage, MissingNames& missing);
void ScaleRuneCost(DataStream& stream, std::int32_t percentage, MissingNames& missing);
void ScaleQuestXp(DataStream& stream, std::int32_t percentage, MissingNames& missing);
void ScaleWeaponCondition(DataStream& stream, std::int32_t percentage, MissingNames& missing);
void ScaleWeaponDamage(DataStream& stream, std::int32_t percentage, std::int32_t modifyNpc, MissingNames& missing);
