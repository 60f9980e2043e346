#pragma once
// Where the constants an index file names are in the data file. Each entry is searched as the
// category's prefix followed by the entry's name line, forward from the previous match or, for
// the special spells, from the start of the file; its value lies 28 bytes behind the line feed.
#include <cstdint>
#include <functional>
#include <string_view>

#include "patch/constant_value.h"
#include "patch/index_builders.h"
#include "patch/index_entry.h"
#include "patch/npc_entries.h"

class DataStream;

using EntryFilter = bool (*)(std::string_view nameLine);

struct IndexedCategory {
  const char* indexFile;
  std::string_view prefix;
  bool fromStartOfFile;
  EntryFilter npcEntry;  // nullptr for a category without NPC entries
};

inline constexpr IndexedCategory kSpellDamageCategory{kSpellDamageIndex, "SPL_DAMAGE_", false, IsNpcSpellEntry};
inline constexpr IndexedCategory kSpecialSpellCategory{kSpecialSpellIndex, "", true, nullptr};
inline constexpr IndexedCategory kRuneCostCategory{kRuneCostIndex, "SPL_COST_", false, IsNpcSpellEntry};
inline constexpr IndexedCategory kWeaponConditionCategory{kWeaponConditionIndex, "CONDITION_", false, nullptr};
inline constexpr IndexedCategory kWeaponDamageCategory{kWeaponDamageIndex, "DAMAGE_", false, IsNpcWeaponEntry};
inline constexpr IndexedCategory kQuestXpCategory{kQuestXpIndex, "XP_", false, nullptr};

using IndexedConstantVisitor = std::function<void(const IndexEntry& entry, std::int32_t valuePosition)>;

// Calls `visit` for each entry of the category's index file whose constant the data file holds,
// in index order, from the stream's position; entries `leaveOut` picks are skipped and do not move
// the search. A name the file no longer holds is added to `missing`, and the search for the next
// name starts where the failed one started. False, visiting nothing, when the index file cannot
// be read.
bool VisitIndexedConstants(DataStream& stream, const IndexedCategory& category, EntryFilter leaveOut,
                           MissingNames& missing, const IndexedConstantVisitor& visit);
