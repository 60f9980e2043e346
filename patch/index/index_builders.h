#pragma once
// The six index files' bytes, each recording the name and the two low value bytes of every
// constant of one category as the data file holds them when the builder runs. A builder only
// reads: the bytes are written by WriteIndexFile (or StageIndexFile) where an index is to be used, so that one built
// to be compared with the index file in place, or shown in a preview, writes nothing.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "patch/datafile/constant_layout.h"
#include "platform/atomic_file.h"
#include "patch/datafile/data_file.h"
#include "patch/index/index_entry.h"

namespace durodivavu {

class DataStream;
struct IndexedCategory;

std::string BuildSpellDamageIndex(DataStream& stream);
// The base game without the add-on holds fewer special spells, no rune cost index (its scrolls cost
// what runes do) and no add-on quests.
std::string BuildSpecialSpellIndex(DataStream& stream, DataFileClass sizeClass);
std::string BuildRuneCostIndex(DataStream& stream, DataFileClass sizeClass);
std::string BuildQuestXpIndex(DataStream& stream, DataFileClass sizeClass);
std::string BuildWeaponConditionIndex(DataStream& stream);
// One entry for each weapon of `conditions` (the condition index's entries), in that order.
// Weapons whose damage constant is not found are left out and added to `missing`.
std::string BuildWeaponDamageIndex(DataStream& stream, const std::vector<IndexEntry>& conditions,
                                   MissingNames& missing);

// The six index files' bytes built from one file, in the order Apply runs them (kIndexedCategories),
// the weapon damage index from the condition index built with it. The stream is left anywhere.
using IndexBuilds = std::array<std::string, 6>;
// The builders' generation, recorded with the digests of what a kept copy builds: changed whenever
// a builder records other entries for the same file, or the test of a kept copy before its indexes
// are built (commands/games_own_file.h) changes, so that digests recorded before are not taken.
inline constexpr int kIndexBuildGeneration = 2;
IndexBuilds BuildEveryIndex(DataStream& stream, DataFileClass sizeClass, MissingNames& missing);

// Writes the category's index file (in the working folder) in place of the one there, if any, so
// that a write that fails leaves the previous index whole. A link at its name is followed to where
// it points, never to one of `neverThroughLinkTo` (the game's files) or a file this process holds
// open. False when the file could not be written completely.
bool WriteIndexFile(const IndexedCategory& category, std::string_view bytes,
                    std::span<const std::string> neverThroughLinkTo = {});
// The same as one replacement of a batch, which puts several index files on the disk together.
platform::FileResult StageIndexFile(platform::ReplaceBatch& batch, const IndexedCategory& category,
                                    std::string_view bytes, std::span<const std::string> neverThroughLinkTo = {});

}  // namespace durodivavu
