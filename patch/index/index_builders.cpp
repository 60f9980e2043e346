#include "patch/index/index_builders.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "patch/commands/compat_mode.h"
#include "patch/datafile/data_stream.h"
#include "patch/index/index_entry.h"
#include "patch/scan/indexed_name_search.h"
#include "patch/scan/locate_symbol.h"
#include "patch/index/record_entry.h"
#include "patch/index/special_spells.h"
#include "platform/atomic_file.h"

namespace {

// Quest constants stand close together; a gap wider than this ends the run.
constexpr std::int32_t kQuestRunGap = 255;

// Searches forward from the stream's position and leaves the stream just behind the match.
bool Found(std::string_view name, DataStream& stream) {
  LocateSymbol(name, stream, 0, 0);
  return !stream.Eof();
}

// Records every occurrence of `prefix` from the stream's position on.
void RecordEvery(std::string_view prefix, DataStream& stream, std::string& index) {
  while (Found(prefix, stream) && RecordEntry(stream, index)) {
  }
}

// The entries of every occurrence of `prefix` in the file.
std::string EveryOccurrence(DataStream& stream, std::string_view prefix) {
  std::string index;
  stream.Rewind();
  RecordEvery(prefix, stream, index);
  return index;
}

constexpr std::string_view kConditionPrefix = "CONDITION_";

}  // namespace

bool BuildSpellDamageIndex(DataStream& stream) {
  return platform::WriteFileAtomically(kSpellDamageIndex, EveryOccurrence(stream, "SPL_DAMAGE_"));
}

bool BuildSpecialSpellIndex(DataStream& stream) {
  std::string index;
  const std::size_t count = g_bCompatMode ? kSpecialSpellsInBaseGame : kSpecialSpells.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The bare name, so its first occurrence counts even where it begins a longer name.
    LocateSymbol(kSpecialSpells[i], stream, 1, 0);
    if (!stream.Eof()) RecordValueBytes(stream, kSkippedBytes + 1, kSpecialSpells[i], index);
  }
  return platform::WriteFileAtomically(kSpecialSpellIndex, index);
}

bool BuildRuneCostIndex(DataStream& stream) {
  std::string index;
  stream.Rewind();
  // SPL_COST_SCROLL is set directly with the add-on, and the costs before it are not runes'.
  // Without it the stream stays at the end and the index empty.
  if (!g_bCompatMode) LocateSymbol("SPL_COST_SCROLL", stream, 0, 0);
  RecordEvery("SPL_COST_", stream, index);
  return platform::WriteFileAtomically(kRuneCostIndex, index);
}

bool BuildQuestXpIndex(DataStream& stream) {
  std::string index;
  stream.Rewind();
  LocateSymbol("TOPIC_MYCREW", stream, 0, 0);
  if (!g_bCompatMode) {
    // The add-on's first two experience constants behind the topic are no quests'.
    LocateSymbol("XP_", stream, 0, 0);
    LocateSymbol("XP_", stream, 0, 0);
  }
  while (!stream.Eof()) {
    const std::int32_t start = stream.Tell();
    if (!Found("XP_", stream) || stream.Tell() - start > kQuestRunGap) break;
    if (!RecordEntry(stream, index)) break;
  }
  return platform::WriteFileAtomically(kQuestXpIndex, index);
}

bool BuildWeaponConditionIndex(DataStream& stream) {
  return platform::WriteFileAtomically(kWeaponConditionIndex, EveryOccurrence(stream, kConditionPrefix));
}

std::vector<IndexEntry> WeaponConditionEntries(DataStream& stream) {
  const std::string index = EveryOccurrence(stream, kConditionPrefix);
  return ParseIndexEntries(std::vector<unsigned char>(index.begin(), index.end()));
}

bool BuildWeaponDamageIndex(DataStream& stream, MissingNames& missing) {
  const auto conditions = ReadIndexFile(kWeaponConditionIndex);
  if (!conditions) return false;
  return BuildWeaponDamageIndex(stream, *conditions, missing);
}

bool BuildWeaponDamageIndex(DataStream& stream, const std::vector<IndexEntry>& conditions, MissingNames& missing) {
  std::string index;
  stream.Rewind();
  constexpr std::string_view kBeliarWeapon = "DAMAGE_BELIARW";
  constexpr std::int32_t kStoredPart = 7;  // BELIARW, so the stored name begins with it
  while (Found(kBeliarWeapon, stream)) {
    stream.SeekRelative(-kStoredPart);
    if (!RecordEntry(stream, index)) break;
  }

  // One entry for each weapon with a condition, in that order. Each damage constant is searched
  // behind the previous one; a weapon without one is left out and the next is searched from the
  // same place, so one gap does not lose every weapon after it. A name no constant can have is
  // left out unsearched.
  stream.Rewind();
  constexpr std::string_view kDamagePrefix = "DAMAGE_";
  IndexedNameSearch search(stream, kDamagePrefix, conditions);
  std::int32_t next = 0;
  for (const IndexEntry& weapon : conditions) {
    const std::string damage = std::string(kDamagePrefix) + std::string(weapon.Name());
    if (!IsConstantNamePart(weapon.Name())) {
      missing.push_back(NameForReport(damage));
      continue;
    }
    if (!search.Find(weapon.nameLine, next) || !RecordValueBytes(stream, kSkippedBytes, weapon.Name(), index)) {
      missing.push_back(damage);
      continue;
    }
    next = stream.Tell();
  }
  stream.Seek(next);
  return platform::WriteFileAtomically(kWeaponDamageIndex, index);
}
