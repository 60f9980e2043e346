/*
 * Scales one category at a time by giving the shared visitor a callback that turns an entry's
 * recorded bytes into the word to write. The recorded value is the input, not the file's present
 * one, so 150 percent followed by 200 gives 200 percent, not 300. Forward searches begin where the
 * caller left the stream, as nothing here rewinds it.
 */
#include "patch/index/index_appliers.h"

#include <algorithm>
#include <optional>
#include <span>

#include "patch/datafile/data_stream.h"
#include "patch/index/indexed_constants.h"
#include "patch/constants/scale_word.h"

namespace durodivavu {

unsigned char KeptCopyCheck::KeptByte(std::size_t position) const {
  // The differences must be sorted by ascending position. With differences at 10 and 20, position
  // 15 finds the one at 20, which the equality test rejects, so the byte comes from the data.
  const auto differs = std::lower_bound(differences.begin(), differences.end(), position,
                                        [](const ValueDifference& d, std::size_t at) { return d.position < at; });
  return differs != differences.end() && differs->position == position ? differs->kept : data.OriginalByte(position);
}

namespace {

// Rewrites the two low value bytes of every constant the category's index names as the entry's
// value times the percentage. Entries `leaveOut` picks are not touched. False when the index file
// could not be read.
bool ScaleIndexedConstants(DataStream& stream, const IndexedCategory& category, std::int32_t percentage,
                           EntryFilter leaveOut, MissingNames& missing, KeptCopyCheck* check) {
  const float factor = PercentFactor(percentage);
  return VisitIndexedConstants(stream, category, leaveOut, missing,
                               [&](const IndexEntry& entry, std::int32_t value) -> std::optional<std::uint16_t> {
    // Once cleared, the flag is not worked out again, so a later matching entry cannot set it
    // back.
    if (check != nullptr && check->holds) {
      const auto at = static_cast<std::size_t>(value);
      check->holds = check->KeptByte(at) == entry.lo && check->KeptByte(at + 1) == entry.hi;
    }
    // The visit itself goes on and still collects missing names. Words written before the mismatch
    // stay, and the result is still true, so callers must look at the flag too.
    if (check != nullptr && !check->holds) return std::nullopt;
    return ScaleWord(entry.lo, entry.hi, factor);
  });
}

}  // namespace

bool ScaleSpellDamage(DataStream& stream, std::int32_t percentage, std::int32_t modifyNpc, MissingNames& missing,
                      KeptCopyCheck* check) {
  // A null filter leaves nothing out, so a nonzero modifyNpc scales the NPC entries as well.
  return ScaleIndexedConstants(stream, kSpellDamageCategory, percentage, modifyNpc != 0 ? nullptr : kSpellDamageCategory.npcEntry,
                        missing, check);
}

bool ScaleSpecialSpellDamage(DataStream& stream, std::int32_t percentage, MissingNames& missing, KeptCopyCheck* check) {
  return ScaleIndexedConstants(stream, kSpecialSpellCategory, percentage, nullptr, missing, check);
}

bool ScaleRuneCost(DataStream& stream, std::int32_t percentage, MissingNames& missing, KeptCopyCheck* check) {
  // Unlike the damage scalers, this one has no parameter that turns the NPC filter off.
  return ScaleIndexedConstants(stream, kRuneCostCategory, percentage, kRuneCostCategory.npcEntry, missing, check);
}

bool ScaleQuestXp(DataStream& stream, std::int32_t percentage, MissingNames& missing, KeptCopyCheck* check) {
  return ScaleIndexedConstants(stream, kQuestXpCategory, percentage, nullptr, missing, check);
}

bool ScaleWeaponCondition(DataStream& stream, std::int32_t percentage, MissingNames& missing, KeptCopyCheck* check) {
  return ScaleIndexedConstants(stream, kWeaponConditionCategory, percentage, nullptr, missing, check);
}

bool ScaleWeaponDamage(DataStream& stream, std::int32_t percentage, std::int32_t modifyNpc, MissingNames& missing,
                      KeptCopyCheck* check) {
  return ScaleIndexedConstants(stream, kWeaponDamageCategory, percentage, modifyNpc != 0 ? nullptr : kWeaponDamageCategory.npcEntry,
                        missing, check);
}

}  // namespace durodivavu
