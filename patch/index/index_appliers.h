#pragma once
// Rewrites every constant an index file names as its recorded original value times a percentage.
// Only the two low value bytes of constants that were found are written. A name the data file no
// longer holds is skipped and added to `missing`; the search for the next name starts where the
// failed one started. An entry no constant can have (a byte outside A-Z, 0-9 and _; in spelld2.dat
// an empty name or one off its list) is never searched and is added to `missing` as well; under a
// prefix an empty name is the constant the prefix names alone.
// False, with nothing scaled, when the index file cannot be read or is too large to be one.
#include <cstdint>

#include <span>

#include "patch/datafile/constant_layout.h"
#include "patch/datafile/kept_copy.h"

namespace durodivavu {

class DataStream;

// The values an index must hold to be applied: the kept copy's, which has the data file's layout
// and its bytes as they were read, but for the values `differences` lists. The first entry whose
// recorded value differs from the kept copy's at its constant stops the writes and clears `holds`:
// the index is rebuilt from the kept copy and applied again.
struct KeptCopyCheck {
  const DataStream& data;
  std::span<const ValueDifference> differences;
  bool holds = true;

  unsigned char KeptByte(std::size_t position) const;
};

bool ScaleSpellDamage(DataStream& stream, std::int32_t percentage, std::int32_t modifyNpc, MissingNames& missing,
                      KeptCopyCheck* check = nullptr);
bool ScaleSpecialSpellDamage(DataStream& stream, std::int32_t percentage, MissingNames& missing, KeptCopyCheck* check = nullptr);
bool ScaleRuneCost(DataStream& stream, std::int32_t percentage, MissingNames& missing, KeptCopyCheck* check = nullptr);
bool ScaleQuestXp(DataStream& stream, std::int32_t percentage, MissingNames& missing, KeptCopyCheck* check = nullptr);
bool ScaleWeaponCondition(DataStream& stream, std::int32_t percentage, MissingNames& missing, KeptCopyCheck* check = nullptr);
bool ScaleWeaponDamage(DataStream& stream, std::int32_t percentage, std::int32_t modifyNpc, MissingNames& missing,
                      KeptCopyCheck* check = nullptr);

}  // namespace durodivavu
