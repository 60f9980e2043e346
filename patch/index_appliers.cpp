#include "patch/index_appliers.h"

#include <string>
#include <string_view>

#include "patch/data_stream.h"
#include "patch/index_builders.h"
#include "patch/index_entry.h"
#include "patch/locate_symbol.h"
#include "patch/npc_entries.h"
#include "patch/scale_word.h"

namespace {

enum class SearchFrom { PreviousWrite, StartOfFile };

using EntryFilter = bool (*)(std::string_view nameLine);

// Rewrites the two low value bytes of every constant `indexFile` names, `prefix` followed by the
// entry's name line, as the entry's value times the percentage. Entries `leaveOut` picks are not
// touched and do not move the search.
void ScaleIndexedConstants(DataStream& stream, const char* indexFile, std::string_view prefix, SearchFrom from,
                           std::int32_t percentage, EntryFilter leaveOut, MissingNames& missing) {
  const auto entries = ReadIndexFile(indexFile);
  if (!entries) return;
  const float factor = PercentFactor(percentage);
  constexpr std::int32_t kValueOffset = 28;  // from the end of the name's line feed
  for (const IndexEntry& entry : *entries) {
    if (leaveOut != nullptr && leaveOut(entry.nameLine)) continue;
    const std::string search = std::string(prefix) + entry.nameLine;
    const std::int32_t start = stream.Tell();
    const std::int32_t value = LocateSymbol(search, stream, from == SearchFrom::StartOfFile ? 1 : 0, kValueOffset);
    if (stream.Eof() || value > stream.Size() - 2) {
      missing.push_back(std::string(prefix) + std::string(entry.Name()));
      stream.Seek(start);
      continue;
    }
    const std::uint16_t scaled = ScaleWord(entry.lo, entry.hi, factor);
    stream.Seek(value);
    stream.WriteByte(static_cast<unsigned char>(scaled & 0xFF));
    stream.WriteByte(static_cast<unsigned char>(scaled >> 8));
    stream.Flush();
  }
}

}  // namespace

void ScaleSpellDamage(DataStream& stream, std::int32_t percentage, std::int32_t modifyNpc, MissingNames& missing) {
  ScaleIndexedConstants(stream, kSpellDamageIndex, "SPL_DAMAGE_", SearchFrom::PreviousWrite, percentage,
                        modifyNpc != 0 ? nullptr : IsNpcSpellEntry, missing);
}

void ScaleSpecialSpellDamage(DataStream& stream, std::int32_t percentage, MissingNames& missing) {
  ScaleIndexedConstants(stream, kSpecialSpellIndex, "", SearchFrom::StartOfFile, percentage, nullptr, missing);
}

void ScaleRuneCost(DataStream& stream, std::int32_t percentage, MissingNames& missing) {
  ScaleIndexedConstants(stream, kRuneCostIndex, "SPL_COST_", SearchFrom::PreviousWrite, percentage, IsNpcSpellEntry,
                        missing);
}

void ScaleQuestXp(DataStream& stream, std::int32_t percentage, MissingNames& missing) {
  ScaleIndexedConstants(stream, kQuestXpIndex, "XP_", SearchFrom::PreviousWrite, percentage, nullptr, missing);
}

void ScaleWeaponCondition(DataStream& stream, std::int32_t percentage, MissingNames& missing) {
  ScaleIndexedConstants(stream, kWeaponConditionIndex, "CONDITION_", SearchFrom::PreviousWrite, percentage, nullptr,
                        missing);
}

void ScaleWeaponDamage(DataStream& stream, std::int32_t percentage, std::int32_t modifyNpc, MissingNames& missing) {
  ScaleIndexedConstants(stream, kWeaponDamageIndex, "DAMAGE_", SearchFrom::PreviousWrite, percentage,
                        modifyNpc != 0 ? nullptr : IsNpcWeaponEntry, missing);
}
