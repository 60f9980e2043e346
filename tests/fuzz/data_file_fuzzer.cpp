// A data file's bytes through the routines Apply and Import are made of, on a small file that may
// end anywhere, even inside a name or a value: the six builders, then the six appliers with the
// indexes just built and again, at 100 %, with every index followed by a copy that writes name
// bytes (its constants then passed already, and found again only where writes made them anew),
// the direct constants and the trade multiplier, then reading them back. Each round of appliers
// must write what the plain model of the byte-at-a-time scan writes, and miss the same names.
//
// Input: one byte choosing the game (bit 0: without the add-on) and the NPC check boxes (bit 1),
// then the data file's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "patch/datafile/data_stream.h"
#include "patch/constants/direct_constants.h"
#include "patch/index/categories.h"
#include "patch/index/index_builders.h"
#include "tests/fuzz/current_indexes.h"
#include "tests/fuzz/fuzz_require.h"
#include "tests/fuzz/fuzz_workspace.h"
#include "tests/fuzz/plain_appliers.h"
#include "tests/fuzz/watched_writes.h"
#include "tests/support/applied_settings.h"
#include "tests/support/expected_texts.h"
#include "tests/support/index_files.h"
#include "tests/support/script_data_builder.h"

using namespace durodivavu;

namespace {

constexpr const char* kDataFile = "data.bin";

void WriteEveryIndex(const std::vector<unsigned char>& bytes, DataFileClass game) {
  using fuzz::Require;
  auto stream = DataStream::Open(kDataFile, DataStream::Access::ReadOnly);
  Require(stream != nullptr, "the data file cannot be opened");
  MissingNames missing;
  const IndexBuilds builds = durodivavu::BuildEveryIndex(*stream, game, missing);
  for (std::size_t i = 0; i < builds.size(); ++i) {
    Require(WriteIndexFile(*kIndexedCategories[i], builds[i]), "an index could not be written in a writable folder");
  }
  Require(testdata::StreamBytes(*stream) == bytes, "a builder changed the data file");
}

// The entries the applier of `category` leaves out with these settings.
EntryFilter LeftOut(const IndexedCategory& category, const DurodivavuSettings& settings) {
  if (&category == &kRuneCostCategory) return category.npcEntry;
  if (&category == &kSpellDamageCategory && settings.m_bModifyNpcRunes == 0) return category.npcEntry;
  if (&category == &kWeaponDamageCategory && settings.m_bModifyNpcWeapons == 0) return category.npcEntry;
  return nullptr;
}

// The appliers in the order Apply runs them, each on the rewound stream, and the plain model of
// each on `plain`, which holds the same bytes: both must leave the same bytes and miss the same
// names, which are added to `missing`.
void ScaleLikeThePlainScan(DataStream& stream, DataStream& plain, const DurodivavuSettings& settings,
                           MissingNames& missing) {
  using fuzz::Require;
  for (const IndexedCategory* category : kIndexedCategories) {
    MissingNames notFound, plainNotFound;
    stream.Rewind();
    const std::optional<std::vector<IndexEntry>> entries = ReadIndexFile(category->indexFile);
    Require(entries.has_value(), std::string(category->indexFile) + " cannot be read");
    category->scale(stream, settings, *entries, notFound);
    plain.Rewind();
    fuzz::PlainScale(plain, *category, settings.*category->percentage, LeftOut(*category, settings), plainNotFound);
    Require(testdata::StreamBytes(stream) == testdata::StreamBytes(plain),
            std::string(category->indexFile) + ": the applier wrote other bytes than the plain scan");
    Require(notFound == plainNotFound, std::string(category->indexFile) + ": the applier missed other names than the plain scan");
    missing.insert(missing.end(), notFound.begin(), notFound.end());
  }
}

// Every index file followed by a copy of itself in which each entry's value bytes are the first
// two bytes of its name line: applied at 100 %, the copy writes name bytes and line feeds, which
// make and break occurrences of the names searched after them.
void DoubleEveryIndex() {
  for (const char* file : testdata::kIndexFiles) {
    const std::string index = testdata::ReadIndex(file);
    std::string spelled = index;
    for (std::size_t at = 0, lineFeed; (lineFeed = spelled.find('\n', at)) != std::string::npos && spelled.size() - lineFeed >= 3;
         at = lineFeed + 3) {
      spelled[lineFeed + 1] = spelled[at];
      spelled[lineFeed + 2] = spelled[std::min(at + 1, lineFeed)];
    }
    testdata::WriteIndex(file, index + spelled);
  }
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

  WriteEveryIndex(bytes, game);

  fuzz::WatchDataFileWrites(kDataFile, fuzz::NamesOfCurrentIndexes());
  auto stream = DataStream::Open(kDataFile, DataStream::Access::ReadWrite);
  Require(stream != nullptr, "the data file cannot be opened for writing");
  auto plain = DataStream::FromBytes(bytes);
  MissingNames missing;
  ScaleLikeThePlainScan(*stream, *plain, settings, missing);
  // At 100 %: the first half of each index writes its values back, the copy spells names.
  DurodivavuSettings again = settings;
  for (const IndexedCategory* category : kReferenceCategories) again.*category->percentage = 100;
  DoubleEveryIndex();
  ScaleLikeThePlainScan(*stream, *plain, again, missing);
  WriteDirectConstants(*stream, settings, game, missing);
  WriteTradeMultiplier(*stream, settings.m_strTradeMultiplier, missing);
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
