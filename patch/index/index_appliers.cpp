#include "patch/index/index_appliers.h"

#include <algorithm>
#include <optional>
#include <span>

#include "patch/datafile/data_stream.h"
#include "patch/index/indexed_constants.h"
#include "patch/constants/scale_word.h"

namespace durodivavu {

namespace {

// Rewrites the two low value bytes of every constant the category's index names as the entry's
// value times the percentage. Entries `leaveOut` picks are not touched. False when the index file
// could not be read.
bool ScaleIndexedConstants(DataStream& stream, const IndexedCategory& category, std::int32_t percentage,
                           EntryFilter leaveOut, MissingNames& missing) {
  const float factor = PercentFactor(percentage);
  return VisitIndexedConstants(stream, category, leaveOut, missing,
                               [&](const IndexEntry& entry, std::int32_t) -> std::optional<std::uint16_t> {
                                 return ScaleWord(entry.lo, entry.hi, factor);
                               });
}

}  // namespace

bool ScaleSpellDamage(DataStream& stream, std::int32_t percentage, std::int32_t modifyNpc, MissingNames& missing) {
  return ScaleIndexedConstants(stream, kSpellDamageCategory, percentage, modifyNpc != 0 ? nullptr : kSpellDamageCategory.npcEntry,
                        missing);
}

bool ScaleSpecialSpellDamage(DataStream& stream, std::int32_t percentage, MissingNames& missing) {
  return ScaleIndexedConstants(stream, kSpecialSpellCategory, percentage, nullptr, missing);
}

bool ScaleRuneCost(DataStream& stream, std::int32_t percentage, MissingNames& missing) {
  return ScaleIndexedConstants(stream, kRuneCostCategory, percentage, kRuneCostCategory.npcEntry, missing);
}

bool ScaleQuestXp(DataStream& stream, std::int32_t percentage, MissingNames& missing) {
  return ScaleIndexedConstants(stream, kQuestXpCategory, percentage, nullptr, missing);
}

bool ScaleWeaponCondition(DataStream& stream, std::int32_t percentage, MissingNames& missing) {
  return ScaleIndexedConstants(stream, kWeaponConditionCategory, percentage, nullptr, missing);
}

bool ScaleWeaponDamage(DataStream& stream, std::int32_t percentage, std::int32_t modifyNpc, MissingNames& missing) {
  return ScaleIndexedConstants(stream, kWeaponDamageCategory, percentage, modifyNpc != 0 ? nullptr : kWeaponDamageCategory.npcEntry,
                        missing);
}

}  // namespace durodivavu
