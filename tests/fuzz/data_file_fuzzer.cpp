// A data file's bytes through the routines Apply and Import are made of, on a small file that may
// end anywhere, even inside a name or a value: the six builders, then the six appliers with the
// indexes just built, the direct constants and the trade multiplier, then reading them back.
//
// Input: one byte choosing the game (bit 0: without the add-on) and the NPC check boxes (bit 1),
// then the data file's bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "patch/datafile/data_stream.h"
#include "patch/constants/direct_constants.h"
#include "patch/index/index_appliers.h"
#include "patch/index/index_builders.h"
#include "tests/fuzz/current_indexes.h"
#include "tests/fuzz/fuzz_require.h"
#include "tests/fuzz/fuzz_workspace.h"
#include "tests/fuzz/watched_writes.h"
#include "tests/support/applied_settings.h"
#include "tests/support/script_data_builder.h"

using namespace durodivavu;

namespace {

constexpr const char* kDataFile = "data.bin";

void BuildEveryIndex(const std::vector<unsigned char>& bytes, DataFileClass game) {
  using fuzz::Require;
  auto stream = DataStream::Open(kDataFile, DataStream::Access::ReadOnly);
  Require(stream != nullptr, "the data file cannot be opened");
  MissingNames missing;
  Require(BuildSpellDamageIndex(*stream) && BuildSpecialSpellIndex(*stream, game) &&
              BuildRuneCostIndex(*stream, game) && BuildWeaponConditionIndex(*stream) &&
              BuildWeaponDamageIndex(*stream, missing) && BuildQuestXpIndex(*stream, game),
          "a builder failed in a writable folder");
  Require(testdata::StreamBytes(*stream) == bytes, "a builder changed the data file");
}

// The appliers in the order Apply runs them; what they could not find is added to `missing`.
void ApplyEverything(DataStream& stream, const DurodivavuSettings& settings, DataFileClass game,
                     MissingNames& missing) {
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
  WriteDirectConstants(stream, settings, game, missing);
  WriteTradeMultiplier(stream, settings.m_strTradeMultiplier, missing);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzz::Require;
  if (size == 0) return 0;
  fuzz::Workspace::Get().Clear();
  const DataFileClass game = (data[0] & 1) != 0 ? DataFileClass::BaseGame : DataFileClass::WithAddOn;
  const DurodivavuSettings settings = testdata::AppliedSettings(fuzz::Workspace::Get().InstallDir(), (data[0] & 2) != 0);
  const std::vector<unsigned char> bytes(data + 1, data + size);
  testdata::WriteFile(kDataFile, bytes);

  BuildEveryIndex(bytes, game);

  fuzz::WatchDataFileWrites(kDataFile, fuzz::NamesOfCurrentIndexes());
  auto stream = DataStream::Open(kDataFile, DataStream::Access::ReadWrite);
  Require(stream != nullptr, "the data file cannot be opened for writing");
  MissingNames missing;
  ApplyEverything(*stream, settings, game, missing);
  const std::vector<unsigned char> patched = testdata::StreamBytes(*stream);
  Require(stream->Close(), "writing the data file failed");
  fuzz::StopWatching();
  Require(testdata::ReadFile(kDataFile) == patched, "the data file does not hold what was written");

  auto reread = DataStream::Open(kDataFile, DataStream::Access::ReadOnly);
  Require(reread != nullptr, "the data file cannot be opened again");
  DurodivavuSettings read;
  MissingNames readMissing;
  ReadDirectConstants(*reread, read, game, readMissing);
  ReadTradeMultiplier(*reread, readMissing);
  Require(testdata::StreamBytes(*reread) == patched, "reading the direct constants changed the data file");
  return 0;
}
