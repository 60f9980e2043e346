#pragma once
// The six categories of constants that Apply scales through an index file, each described once:
// where its index lives, how its entries are searched, which entries are NPCs', the constant that
// tells its percentage, how its index is built and applied, and the texts of its Apply block.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "patch/datafile/constant_layout.h"
#include "patch/datafile/data_file.h"
#include "settings/settings_record.h"

namespace durodivavu {

class DataStream;
struct IndexEntry;

using EntryFilter = bool (*)(std::string_view nameLine);
using NameFilter = bool (*)(std::string_view name);

// A constant that holds 100 in an unmodified game and is scaled like every constant of its
// category, so that its value is the percentage last applied.
struct ReferenceConstant {
  const char* compatName;  // the base game's, without the add-on
  const char* name;

  const char* For(DataFileClass sizeClass) const { return sizeClass == DataFileClass::BaseGame ? compatName : name; }
};

struct BuildOptions {
  DataFileClass sizeClass;
  // The weapon damage index's weapons: the entries of the condition index it goes with.
  const std::vector<IndexEntry>* conditions = nullptr;
};

struct IndexedCategory {
  const char* indexFile;  // in the working folder
  std::string_view prefix;  // in front of every entry's name line when it is searched
  bool fromStartOfFile;     // each entry searched from the start; else behind the previous one
  EntryFilter npcEntry;     // the entries of NPCs' spells and weapons; nullptr for none
  NameFilter onlyNames;     // the only names the index can hold; nullptr for any
  // The setting that scales the category, and the constant that tells it.
  std::int32_t DurodivavuSettings::*percentage;
  ReferenceConstant reference;
  // The index file's bytes, built from the stream (index_builders.h); nothing is written.
  std::string (*build)(DataStream& stream, const BuildOptions& options, MissingNames& missing);
  // Applies the index's entries (read from its file, or just built) with the record's setting.
  void (*scale)(DataStream& stream, const DurodivavuSettings& settings, const std::vector<IndexEntry>& entries,
                MissingNames& missing);
  // Apply's boxes for this block: first use (caption "First modification"), rebuild (no caption of
  // its own), builder failed (a critical error).
  const char* firstUse;
  const char* rebuild;
  const char* failure;
};

extern const IndexedCategory kSpellDamageCategory;
extern const IndexedCategory kSpecialSpellCategory;
extern const IndexedCategory kRuneCostCategory;
extern const IndexedCategory kWeaponConditionCategory;
extern const IndexedCategory kWeaponDamageCategory;
extern const IndexedCategory kQuestXpCategory;

// In the order Apply runs them.
extern const std::array<const IndexedCategory*, 6> kIndexedCategories;
// One for each setting a reference constant tells, in the order Import reads them (spelld2.dat
// shares spelld.dat's).
extern const std::array<const IndexedCategory*, 5> kReferenceCategories;

// The category's place in kIndexedCategories.
std::size_t IndexOf(const IndexedCategory& category);

}  // namespace durodivavu
