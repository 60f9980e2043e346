/*
 * Turns recorded index values into scaled constants in the data file. Each category has two entry
 * points: one takes entries already in memory, the other reads the category's index file and can
 * therefore fail. Both end in VisitIndexedConstants, which finds each constant and writes the word
 * the ScaledBy visitor returns. The functions differ only in the category and in which entries
 * they leave out. Searching begins at the stream's current position and nothing here rewinds, so
 * for categories searched forward the caller must place the stream ahead of the first constant.
 */
#include "patch/index/index_appliers.h"

#include <algorithm>
#include <optional>
#include <span>

#include "patch/datafile/data_stream.h"
#include "patch/index/indexed_constants.h"
#include "patch/constants/scale_word.h"

namespace durodivavu {

namespace {

// The word each entry's constant gets: its recorded value times the percentage.
IndexedConstantVisitor ScaledBy(std::int32_t percentage) {
  const float factor = PercentFactor(percentage);
  // Works from the recorded bytes, not from what the file holds now, so percentages do not
  // compound: a recorded 40 applied at 150 and then at 200 ends at 80, not 120. The factor is
  // captured by value because the visitor outlives this call.
  return [factor](const IndexEntry& entry, std::int32_t) -> std::optional<std::uint16_t> {
    return ScaleWord(entry.lo, entry.hi, factor);
  };
}

// Rewrites the two low value bytes of every constant the category's index names as the entry's
// value times the percentage. Entries `leaveOut` picks are not touched. False when the index file
// could not be read.
bool ScaleIndexFile(DataStream& stream, const IndexedCategory& category, std::int32_t percentage, EntryFilter leaveOut,
                    MissingNames& missing) {
  return VisitIndexedConstants(stream, category, leaveOut, missing, ScaledBy(percentage));
}

void ScaleEntries(DataStream& stream, const IndexedEntries& given, std::int32_t percentage, MissingNames& missing) {
  VisitIndexedConstants(stream, given, missing, ScaledBy(percentage));
}

// A null filter leaves nothing out, so any nonzero `modifyNpc` scales the NPC entries too. With
// zero they keep their bytes and do not move the search.
EntryFilter NpcLeftOut(const IndexedCategory& category, std::int32_t modifyNpc) {
  return modifyNpc != 0 ? nullptr : category.npcEntry;
}

}  // namespace

void ScaleSpellDamage(DataStream& stream, std::int32_t percentage, std::int32_t modifyNpc,
                      const std::vector<IndexEntry>& entries, MissingNames& missing) {
  ScaleEntries(stream, {kSpellDamageCategory, entries, NpcLeftOut(kSpellDamageCategory, modifyNpc)}, percentage, missing);
}
void ScaleSpecialSpellDamage(DataStream& stream, std::int32_t percentage, const std::vector<IndexEntry>& entries,
                             MissingNames& missing) {
  ScaleEntries(stream, {kSpecialSpellCategory, entries, nullptr}, percentage, missing);
}
// Takes no `modifyNpc`: entries the category's filter picks are left out whatever the setting.
void ScaleRuneCost(DataStream& stream, std::int32_t percentage, const std::vector<IndexEntry>& entries,
                   MissingNames& missing) {
  ScaleEntries(stream, {kRuneCostCategory, entries, kRuneCostCategory.npcEntry}, percentage, missing);
}
void ScaleQuestXp(DataStream& stream, std::int32_t percentage, const std::vector<IndexEntry>& entries,
                  MissingNames& missing) {
  ScaleEntries(stream, {kQuestXpCategory, entries, nullptr}, percentage, missing);
}
void ScaleWeaponCondition(DataStream& stream, std::int32_t percentage, const std::vector<IndexEntry>& entries,
                          MissingNames& missing) {
  ScaleEntries(stream, {kWeaponConditionCategory, entries, nullptr}, percentage, missing);
}
// Entries must stay in index order, since a forward search resumes behind the last constant found.
void ScaleWeaponDamage(DataStream& stream, std::int32_t percentage, std::int32_t modifyNpc,
                       const std::vector<IndexEntry>& entries, MissingNames& missing) {
  ScaleEntries(stream, {kWeaponDamageCategory, entries, NpcLeftOut(kWeaponDamageCategory, modifyNpc)}, percentage, missing);
}

// A false result comes before any search, so the stream has not moved and `missing` has gained
// nothing.
bool ScaleSpellDamage(DataStream& stream, std::int32_t percentage, std::int32_t modifyNpc, MissingNames& missing) {
  return ScaleIndexFile(stream, kSpellDamageCategory, percentage, NpcLeftOut(kSpellDamageCategory, modifyNpc), missing);
}
bool ScaleSpecialSpellDamage(DataStream& stream, std::int32_t percentage, MissingNames& missing) {
  return ScaleIndexFile(stream, kSpecialSpellCategory, percentage, nullptr, missing);
}
bool ScaleRuneCost(DataStream& stream, std::int32_t percentage, MissingNames& missing) {
  return ScaleIndexFile(stream, kRuneCostCategory, percentage, kRuneCostCategory.npcEntry, missing);
}
bool ScaleQuestXp(DataStream& stream, std::int32_t percentage, MissingNames& missing) {
  return ScaleIndexFile(stream, kQuestXpCategory, percentage, nullptr, missing);
}
bool ScaleWeaponCondition(DataStream& stream, std::int32_t percentage, MissingNames& missing) {
  return ScaleIndexFile(stream, kWeaponConditionCategory, percentage, nullptr, missing);
}
bool ScaleWeaponDamage(DataStream& stream, std::int32_t percentage, std::int32_t modifyNpc, MissingNames& missing) {
  return ScaleIndexFile(stream, kWeaponDamageCategory, percentage, NpcLeftOut(kWeaponDamageCategory, modifyNpc), missing);
}

}  // namespace durodivavu
