// An index file's bytes through its applier, against one fixed generated data file; every write
// is checked as it happens.
//
// Input: one byte choosing the index file (modulo 6) and the NPC check box (bit 7), two bytes
// giving the percentage (modulo 1001, low byte first), then the index file's bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "patch/datafile/data_stream.h"
#include "patch/index/index_appliers.h"
#include "tests/fuzz/fuzz_require.h"
#include "tests/fuzz/fuzz_workspace.h"
#include "tests/fuzz/seed_game_data.h"
#include "tests/fuzz/watched_writes.h"
#include "tests/support/expected_texts.h"
#include "tests/support/index_files.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/searched_names.h"

using namespace durodivavu;

namespace {

using fuzz::Require;
constexpr const char* kDataFile = "data.bin";
using Applier = std::function<void(DataStream&, std::int32_t percentage, std::int32_t modifyNpc, MissingNames&)>;

// In the order of testdata::kIndexFiles.
const std::array<Applier, 6> kAppliers = {
    [](DataStream& s, std::int32_t p, std::int32_t npc, MissingNames& m) { ScaleSpellDamage(s, p, npc, m); },
    [](DataStream& s, std::int32_t p, std::int32_t, MissingNames& m) { ScaleSpecialSpellDamage(s, p, m); },
    [](DataStream& s, std::int32_t p, std::int32_t, MissingNames& m) { ScaleRuneCost(s, p, m); },
    [](DataStream& s, std::int32_t p, std::int32_t, MissingNames& m) { ScaleWeaponCondition(s, p, m); },
    [](DataStream& s, std::int32_t p, std::int32_t npc, MissingNames& m) { ScaleWeaponDamage(s, p, npc, m); },
    [](DataStream& s, std::int32_t p, std::int32_t, MissingNames& m) { ScaleQuestXp(s, p, m); },
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  static const std::vector<unsigned char>& game = fuzz::SeedGameData().bytes;
  fuzz::Workspace::Get().Clear();

  const std::size_t which = (data[0] & 0x7F) % kAppliers.size();
  const std::int32_t modifyNpc = (data[0] & 0x80) != 0 ? 1 : 0;
  const std::int32_t percentage = (data[1] | data[2] << 8) % 1001;
  const std::string indexFile = testdata::kIndexFiles[which];
  const std::string index(reinterpret_cast<const char*>(data) + 3, size - 3);
  testdata::WriteIndex(indexFile, index);

  testdata::WriteFile(kDataFile, game);

  const std::vector<testdata::SearchedName> searched = testdata::IndexedNames(indexFile, index);
  fuzz::WatchDataFileWrites(kDataFile, searched);
  auto stream = DataStream::Open(kDataFile, DataStream::Access::ReadWrite);
  Require(stream != nullptr, "the data file cannot be opened for writing");
  MissingNames missing;
  kAppliers[which](*stream, percentage, modifyNpc, missing);
  const std::vector<unsigned char> patched = testdata::StreamBytes(*stream);
  Require(stream->Close(), "writing the data file failed");
  fuzz::StopWatching();

  Require(testdata::ReadFile(kDataFile) == patched, "the data file does not hold what was written");
  Require(patched.size() == game.size(), "the data file's size changed");
  // Every entry that is no searched name is reported, with the names not found.
  std::size_t entries = 0;
  for (std::size_t at = 0, lineFeed; (lineFeed = index.find('\n', at)) != std::string::npos &&
                                     index.size() - lineFeed >= 3;
       at = lineFeed + 3) {
    ++entries;
  }
  Require(missing.size() >= entries - searched.size(), indexFile + ": a damaged entry was not reported");
  Require(testdata::ReadIndex(indexFile) == index, indexFile + ": the applier changed its index file");
  return 0;
}
