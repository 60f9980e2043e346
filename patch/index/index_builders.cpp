#include "patch/index/index_builders.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "patch/datafile/data_stream.h"
#include "patch/index/categories.h"
#include "patch/index/index_entry.h"
#include "patch/index/indexed_constants.h"
#include "patch/scan/locate_symbol.h"
#include "patch/index/special_spells.h"
#include "platform/atomic_file.h"

namespace durodivavu {

namespace {

// Appends the entry `name` with the two bytes `skip` bytes on from the stream's position and
// leaves the stream after them. False, with nothing appended, when the file does not hold them.
bool RecordValueBytes(DataStream& stream, std::int32_t skip, std::string_view name, std::string& index) {
  if (stream.Size() - stream.Tell() < skip + 2) return false;
  stream.SeekRelative(skip);
  const int lo = stream.ReadByte();
  const int hi = stream.ReadByte();
  AppendIndexEntry(index, name, static_cast<unsigned char>(lo), static_cast<unsigned char>(hi));
  return true;
}

// From a stream left just behind a search string: reads the name bytes up to the first other
// byte, which is consumed and not stored, then records the name with the two bytes 28 bytes
// behind the consumed one. Records nothing and returns false when the name runs into the end of
// the file or the two bytes would lie past it: they would be no constant's value. No later
// occurrence can have its value inside the file either, so callers end their scan.
bool RecordEntry(DataStream& stream, std::string& index) {
  std::string name;
  int byte = stream.ReadByte();
  while (IsConstantNameByte(byte)) {
    name.push_back(static_cast<char>(byte));
    byte = stream.ReadByte();
  }
  if (byte < 0) return false;
  return RecordValueBytes(stream, kSkippedBytes, name, index);
}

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

}  // namespace

std::string BuildSpellDamageIndex(DataStream& stream) { return EveryOccurrence(stream, kSpellDamageCategory.prefix); }

std::string BuildSpecialSpellIndex(DataStream& stream, DataFileClass sizeClass) {
  std::string index;
  const std::size_t count = sizeClass == DataFileClass::BaseGame ? kSpecialSpellsInBaseGame : kSpecialSpells.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The name line, as the applier searches it: a name that only begins a longer one earlier in the
    // file is not this spell, and its bytes are not the value the applier writes over.
    const std::string nameLine = std::string(kSpecialSpells[i]) + '\n';
    LocateSymbol(nameLine, stream, 1, 0);
    if (!stream.Eof()) RecordValueBytes(stream, kSkippedBytes, kSpecialSpells[i], index);
  }
  return index;
}

std::string BuildRuneCostIndex(DataStream& stream, DataFileClass sizeClass) {
  std::string index;
  stream.Rewind();
  // SPL_COST_SCROLL is set directly with the add-on, and the costs before it are not runes'.
  // Without it the stream stays at the end and the index empty.
  if (sizeClass != DataFileClass::BaseGame) LocateSymbol("SPL_COST_SCROLL", stream, 0, 0);
  RecordEvery(kRuneCostCategory.prefix, stream, index);
  return index;
}

std::string BuildQuestXpIndex(DataStream& stream, DataFileClass sizeClass) {
  std::string index;
  stream.Rewind();
  LocateSymbol("TOPIC_MYCREW", stream, 0, 0);
  if (sizeClass != DataFileClass::BaseGame) {
    // The add-on's first two experience constants behind the topic are no quests'.
    LocateSymbol(kQuestXpCategory.prefix, stream, 0, 0);
    LocateSymbol(kQuestXpCategory.prefix, stream, 0, 0);
  }
  while (!stream.Eof()) {
    const std::int32_t start = stream.Tell();
    if (!Found(kQuestXpCategory.prefix, stream) || stream.Tell() - start > kQuestRunGap) break;
    if (!RecordEntry(stream, index)) break;
  }
  return index;
}

std::string BuildWeaponConditionIndex(DataStream& stream) {
  return EveryOccurrence(stream, kWeaponConditionCategory.prefix);
}

std::string BuildWeaponDamageIndex(DataStream& stream, const std::vector<IndexEntry>& conditions,
                                   MissingNames& missing) {
  std::string index;
  stream.Rewind();
  constexpr std::string_view kBeliarWeapon = "DAMAGE_BELIARW";
  constexpr std::int32_t kStoredPart = 7;  // BELIARW, so the stored name begins with it
  while (Found(kBeliarWeapon, stream)) {
    stream.SeekRelative(-kStoredPart);
    if (!RecordEntry(stream, index)) break;
  }

  // One entry for each weapon with a condition, in that order, searched as the applier searches
  // them: a weapon without a damage constant is left out and the next is searched from the same
  // place, so one gap does not lose every weapon after it; a name no constant can have is left out
  // unsearched.
  stream.Rewind();
  VisitIndexedConstants(stream, {kWeaponDamageCategory, conditions}, missing,
                        [&](const IndexEntry& weapon, std::int32_t value) -> std::optional<std::uint16_t> {
                          const auto bytes = stream.Bytes();
                          AppendIndexEntry(index, weapon.Name(), bytes[value], bytes[value + 1]);
                          return std::nullopt;
                        });
  return index;
}

IndexBuilds BuildEveryIndex(DataStream& stream, DataFileClass sizeClass, MissingNames& missing) {
  IndexBuilds builds;
  std::vector<IndexEntry> conditions;
  BuildOptions options{sizeClass, &conditions};
  for (std::size_t i = 0; i < kIndexedCategories.size(); ++i) {
    const IndexedCategory& category = *kIndexedCategories[i];
    builds[i] = category.build(stream, options, missing);
    if (&category == &kWeaponConditionCategory) {
      conditions = ParseIndexEntries(std::vector<unsigned char>(builds[i].begin(), builds[i].end()));
    }
  }
  return builds;
}

bool WriteIndexFile(const IndexedCategory& category, std::string_view bytes,
                    std::span<const std::string> neverThroughLinkTo) {
  platform::ReplaceBatch batch;
  return StageIndexFile(batch, category, bytes, neverThroughLinkTo) && batch.Commit();
}

platform::FileResult StageIndexFile(platform::ReplaceBatch& batch, const IndexedCategory& category,
                                    std::string_view bytes, std::span<const std::string> neverThroughLinkTo) {
  return batch.Add(category.indexFile, bytes, {.gameFiles = neverThroughLinkTo});
}

}  // namespace durodivavu
