#pragma once
// The six index files, each recording the name and the two low value bytes of every constant of
// one category as the data file holds them when the builder runs. Each is written beside its old
// version and then put in its place, so a build that fails leaves the previous index intact.
// Every builder returns false when its index file could not be written completely.
#include <vector>

#include "patch/datafile/constant_layout.h"
#include "patch/datafile/data_file.h"
#include "patch/index/index_entry.h"

namespace durodivavu {

class DataStream;

bool BuildSpellDamageIndex(DataStream& stream);
// The base game without the add-on holds fewer special spells, no rune cost index (its scrolls cost
// what runes do) and no add-on quests.
bool BuildSpecialSpellIndex(DataStream& stream, DataFileClass sizeClass);
bool BuildRuneCostIndex(DataStream& stream, DataFileClass sizeClass);
bool BuildQuestXpIndex(DataStream& stream, DataFileClass sizeClass);
bool BuildWeaponConditionIndex(DataStream& stream);
// Reads weaponc.dat; false also when that cannot be opened. Names of weaponc.dat whose damage
// constant is not found are left out and added to `missing`.
bool BuildWeaponDamageIndex(DataStream& stream, MissingNames& missing);
// The same with the weapons given, for a run that must not write weaponc.dat: the entries
// BuildWeaponConditionIndex would record, from WeaponConditionEntries.
bool BuildWeaponDamageIndex(DataStream& stream, const std::vector<IndexEntry>& conditions, MissingNames& missing);
std::vector<IndexEntry> WeaponConditionEntries(DataStream& stream);

}  // namespace durodivavu
