#pragma once
// The six index files, each recording the name and the two low value bytes of every constant of
// one category as the data file holds them when the builder runs. Each is written beside its old
// version and then put in its place, so a build that fails leaves the previous index intact.
// Every builder returns false when its index file could not be written completely.
#include <vector>

#include "patch/constants/constant_value.h"
#include "patch/index/index_entry.h"

class DataStream;

inline constexpr const char* kSpellDamageIndex = "spelld.dat";
inline constexpr const char* kSpecialSpellIndex = "spelld2.dat";
inline constexpr const char* kRuneCostIndex = "runec.dat";
inline constexpr const char* kQuestXpIndex = "questxp.dat";
inline constexpr const char* kWeaponConditionIndex = "weaponc.dat";
inline constexpr const char* kWeaponDamageIndex = "weapond.dat";

bool BuildSpellDamageIndex(DataStream& stream);
bool BuildSpecialSpellIndex(DataStream& stream);
bool BuildRuneCostIndex(DataStream& stream);
bool BuildQuestXpIndex(DataStream& stream);
bool BuildWeaponConditionIndex(DataStream& stream);
// Reads weaponc.dat; false also when that cannot be opened. Names of weaponc.dat whose damage
// constant is not found are left out and added to `missing`.
bool BuildWeaponDamageIndex(DataStream& stream, MissingNames& missing);
// The same with the weapons given, for a run that must not write weaponc.dat: the entries
// BuildWeaponConditionIndex would record, from WeaponConditionEntries.
bool BuildWeaponDamageIndex(DataStream& stream, const std::vector<IndexEntry>& conditions, MissingNames& missing);
std::vector<IndexEntry> WeaponConditionEntries(DataStream& stream);
