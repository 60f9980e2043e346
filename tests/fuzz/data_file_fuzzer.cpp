// A data file's bytes through the routines Apply and Import are made of, on a small file that may
// end anywhere, even inside a name or a value: the six builders, then the six appliers with the
// indexes just built, the direct constants and the trade multiplier, then reading them back. Each
// runs with its searches from the start announced, as the commands run them, and again without:
// the two must build the same index files and write the same bytes.
//
// Input: one byte choosing the game (bit 0: without the add-on) and the NPC check boxes (bit 1),
// then the data file's bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "patch/compat_mode.h"
#include "patch/data_stream.h"
#include "patch/direct_constants.h"
#include "patch/expected_searches.h"
#include "patch/index_appliers.h"
#include "patch/index_builders.h"
#include "tests/fuzz/current_indexes.h"
#include "tests/fuzz/fuzz_require.h"
#include "tests/fuzz/fuzz_workspace.h"
#include "tests/fuzz/watched_writes.h"
#include "tests/support/applied_settings.h"
#include "tests/support/script_data_builder.h"

namespace {

constexpr const char* kDataFile = "data.bin";

const char* const kIndexFiles[] = {kSpellDamageIndex, kSpecialSpellIndex, kRuneCostIndex,
                                   kWeaponConditionIndex, kWeaponDamageIndex, kQuestXpIndex};

std::vector<std::vector<unsigned char>> BuildEveryIndex(const std::vector<unsigned char>& bytes, bool announced) {
  using fuzz::Require;
  auto stream = DataStream::Open(kDataFile, DataStream::Access::ReadOnly);
  Require(stream != nullptr, "the data file cannot be opened");
  if (announced) ExpectApplySearches(*stream, true);
  MissingNames missing;
  Require(BuildSpellDamageIndex(*stream) && BuildSpecialSpellIndex(*stream) && BuildRuneCostIndex(*stream) &&
              BuildWeaponConditionIndex(*stream) && BuildWeaponDamageIndex(*stream, missing) &&
              BuildQuestXpIndex(*stream),
          "a builder failed in a writable folder");
  Require(testdata::StreamBytes(*stream) == bytes, "a builder changed the data file");
  std::vector<std::vector<unsigned char>> indexes;
  for (const char* index : kIndexFiles) indexes.push_back(testdata::ReadFile(index));
  return indexes;
}

// The appliers in the order Apply runs them; what they could not find is added to `missing`.
void ApplyEverything(DataStream& stream, const DurodivavuSettings& settings, MissingNames& missing) {
  const auto scale = [&stream](auto applier) {
    stream.Rewind();
    applier();
  };
  scale([&] { ScaleSpellDamage(stream, settings.m_nRuneDamage, settings.m_bModifyNpcRunes, missing); });
  scale([&] { ScaleSpecialSpellDamage(stream, settings.m_nRuneDamage, missing); });
  scale([&] { ScaleRuneCost(stream, settings.m_nRuneMana, missing); });
  scale([&] { ScaleWeaponCondition(stream, settings.m_nMinAttributes, missing); });
  scale([&] { ScaleWeaponDamage(stream, settings.m_nWeaponDamage, settings.m_bModifyNpcWeapons, missing); });
  scale([&] { ScaleQuestXp(stream, settings.m_nQuestXp, missing); });
  WriteDirectConstants(stream, settings, missing);
  WriteTradeMultiplier(stream, settings.m_strTradeMultiplier, missing);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzz::Require;
  if (size == 0) return 0;
  fuzz::Workspace::Get().Clear();
  g_bCompatMode = (data[0] & 1) != 0 ? 1 : 0;
  const DurodivavuSettings settings = testdata::AppliedSettings(fuzz::Workspace::Get().InstallDir(), (data[0] & 2) != 0);
  const std::vector<unsigned char> bytes(data + 1, data + size);
  testdata::WriteFile(kDataFile, bytes);

  const auto unannounced = BuildEveryIndex(bytes, false);
  Require(BuildEveryIndex(bytes, true) == unannounced, "announced searches built other index files");

  MissingNames unannouncedMissing;
  auto unannouncedStream = DataStream::FromBytes(bytes);
  ApplyEverything(*unannouncedStream, settings, unannouncedMissing);

  fuzz::WatchDataFileWrites(kDataFile, fuzz::NamesOfCurrentIndexes());
  auto stream = DataStream::Open(kDataFile, DataStream::Access::ReadWrite);
  Require(stream != nullptr, "the data file cannot be opened for writing");
  ExpectApplySearches(*stream, false);
  MissingNames missing;
  ApplyEverything(*stream, settings, missing);
  const std::vector<unsigned char> patched = testdata::StreamBytes(*stream);
  Require(patched == testdata::StreamBytes(*unannouncedStream) && missing == unannouncedMissing,
          "announced searches wrote other bytes or missed other constants");
  Require(stream->Close(), "writing the data file failed");
  fuzz::StopWatching();
  Require(testdata::ReadFile(kDataFile) == patched, "the data file does not hold what was written");

  auto reread = DataStream::Open(kDataFile, DataStream::Access::ReadOnly);
  Require(reread != nullptr, "the data file cannot be opened again");
  DurodivavuSettings read, unannouncedRead;
  MissingNames readMissing, unannouncedReadMissing;
  ExpectImportSearches(*reread);
  ReadDirectConstants(*reread, read, readMissing);
  const std::string trade = ReadTradeMultiplier(*reread, readMissing);
  Require(testdata::StreamBytes(*reread) == patched, "reading the direct constants changed the data file");
  auto unannouncedReread = DataStream::FromBytes(patched);
  ReadDirectConstants(*unannouncedReread, unannouncedRead, unannouncedReadMissing);
  Require(trade == ReadTradeMultiplier(*unannouncedReread, unannouncedReadMissing) &&
              readMissing == unannouncedReadMissing && read.m_nSkillPoints == unannouncedRead.m_nSkillPoints &&
              read.m_nHealthPoints == unannouncedRead.m_nHealthPoints &&
              read.m_nXpPerKill == unannouncedRead.m_nXpPerKill && read.m_nScrollMana == unannouncedRead.m_nScrollMana,
          "announced searches read other values");
  return 0;
}
