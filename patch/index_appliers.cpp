#include "patch/index_appliers.h"

#include <optional>
#include <string>
#include <string_view>

#include "patch/data_stream.h"
#include "patch/index_builders.h"
#include "patch/index_entry.h"
#include "patch/indexed_name_search.h"
#include "patch/npc_entries.h"
#include "patch/scale_word.h"
#include "patch/special_spells.h"

namespace {

enum class SearchFrom { PreviousWrite, StartOfFile };

using EntryFilter = bool (*)(std::string_view nameLine);
using NameFilter = bool (*)(std::string_view name);

// Rewrites the two low value bytes of every constant `indexFile` names, `prefix` followed by the
// entry's name line, as the entry's value times the percentage. Entries `leaveOut` picks are not
// touched and do not move the search. An entry whose name no constant can have, or that `admit`
// refuses, is damaged: it is never searched and is reported with the names not found.
bool ScaleIndexedConstants(DataStream& stream, const char* indexFile, std::string_view prefix, SearchFrom from,
                           std::int32_t percentage, EntryFilter leaveOut, NameFilter admit, MissingNames& missing) {
  const auto entries = ReadIndexFile(indexFile);
  if (!entries) return false;
  const float factor = PercentFactor(percentage);
  constexpr std::int64_t kValueOffset = 28;  // from the end of the name's line feed
  IndexedNameSearch search(stream, prefix, *entries);
  std::int32_t next = stream.Tell();  // where the next forward search begins
  for (const IndexEntry& entry : *entries) {
    if (!IsConstantNamePart(entry.Name()) || (admit != nullptr && !admit(entry.Name()))) {
      missing.push_back(NameForReport(std::string(prefix) + std::string(entry.Name())));
      continue;
    }
    if (leaveOut != nullptr && leaveOut(entry.nameLine)) continue;
    const std::optional<std::int32_t> end = search.Find(entry.nameLine, from == SearchFrom::StartOfFile ? 0 : next);
    // Worked out past the range of a position, which a value near the end of a 2 GiB file leaves.
    const std::int64_t value = end ? *end + kValueOffset : 0;
    if (!end || value > std::int64_t{stream.Size()} - 2) {
      missing.push_back(std::string(prefix) + std::string(entry.Name()));
      continue;
    }
    const std::uint16_t scaled = ScaleWord(entry.lo, entry.hi, factor);
    stream.Seek(static_cast<std::int32_t>(value));
    stream.WriteByte(static_cast<unsigned char>(scaled & 0xFF));
    stream.WriteByte(static_cast<unsigned char>(scaled >> 8));
    stream.Flush();
    next = stream.Tell();
  }
  stream.Seek(next);
  return true;
}

}  // namespace

bool ScaleSpellDamage(DataStream& stream, std::int32_t percentage, std::int32_t modifyNpc, MissingNames& missing) {
  return ScaleIndexedConstants(stream, kSpellDamageIndex, "SPL_DAMAGE_", SearchFrom::PreviousWrite, percentage,
                               modifyNpc != 0 ? nullptr : IsNpcSpellEntry, nullptr, missing);
}

bool ScaleSpecialSpellDamage(DataStream& stream, std::int32_t percentage, MissingNames& missing) {
  return ScaleIndexedConstants(stream, kSpecialSpellIndex, "", SearchFrom::StartOfFile, percentage, nullptr,
                               IsSpecialSpell, missing);
}

bool ScaleRuneCost(DataStream& stream, std::int32_t percentage, MissingNames& missing) {
  return ScaleIndexedConstants(stream, kRuneCostIndex, "SPL_COST_", SearchFrom::PreviousWrite, percentage,
                               IsNpcSpellEntry, nullptr, missing);
}

bool ScaleQuestXp(DataStream& stream, std::int32_t percentage, MissingNames& missing) {
  return ScaleIndexedConstants(stream, kQuestXpIndex, "XP_", SearchFrom::PreviousWrite, percentage, nullptr,
                               nullptr, missing);
}

bool ScaleWeaponCondition(DataStream& stream, std::int32_t percentage, MissingNames& missing) {
  return ScaleIndexedConstants(stream, kWeaponConditionIndex, "CONDITION_", SearchFrom::PreviousWrite, percentage, nullptr,
                               nullptr, missing);
}

bool ScaleWeaponDamage(DataStream& stream, std::int32_t percentage, std::int32_t modifyNpc, MissingNames& missing) {
  return ScaleIndexedConstants(stream, kWeaponDamageIndex, "DAMAGE_", SearchFrom::PreviousWrite, percentage,
                               modifyNpc != 0 ? nullptr : IsNpcWeaponEntry, nullptr, missing);
}
