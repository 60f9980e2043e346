/*
 * Looks up one reference constant for each index file in a copy of the data file's bytes and
 * returns the index files whose constant holds something other than 100. The lookup reads the
 * bytes given, not the file on disk, so the caller chooses which state is judged.
 */
#include "tests/fuzz/guarded_indexes.h"

#include <array>
#include <cstdint>
#include <memory>

#include "patch/datafile/data_stream.h"
#include "tests/support/expected_texts.h"
#include "tests/support/reference_scanner.h"

using namespace durodivavu;

namespace fuzz {
namespace {

struct Guard {
  const char* indexFile;
  const char* compatReference;
  const char* reference;
};

// The two spell damage indexes share their reference constants, so one changed value lists both.
constexpr std::array<Guard, 6> kGuards{{
    {testdata::kSpellDamageIndex, "SPL_DAMAGE_CHARGEFIREBALL", "SPL_DAMAGE_INSTANTFIRESTORM"},
    {testdata::kSpecialSpellIndex, "SPL_DAMAGE_CHARGEFIREBALL", "SPL_DAMAGE_INSTANTFIRESTORM"},
    {testdata::kRuneCostIndex, "SPL_COST_SHRINK", "SPL_COST_BREATHOFDEATH"},
    {testdata::kWeaponConditionIndex, "CONDITION_SPECIAL_2H_4", "CONDITION_STREITKOLBEN"},
    {testdata::kWeaponDamageIndex, "DAMAGE_BLESSED_2H_3", "DAMAGE_STREITKOLBEN"},
    {testdata::kQuestXpIndex, "XP_MATTEO_GOLD", "XP_ADDON_CAVALORN_KILLBRAGO"},
}};

}  // namespace

std::vector<std::string> GuardedIndexes(const std::vector<unsigned char>& dataFile, bool compatMode) {
  const std::unique_ptr<DataStream> stream = DataStream::FromBytes(dataFile);
  std::vector<std::string> guarded;
  for (const Guard& guard : kGuards) {
    const std::int32_t value =
        testdata::ReferenceLocateSymbol(compatMode ? guard.compatReference : guard.reference, *stream, 1, 29);
    // `value` is the position of the low byte, and two bytes must fit: with a size of 100, 98 is
    // accepted and 99 skipped.
    if (stream->Eof() || value > stream->Size() - 2) continue;  // missing: the guard cannot tell
    // Low byte first: the bytes 200, 0 give 200 and list the index, 100, 0 do not.
    if (dataFile[value] + 256 * dataFile[value + 1] != 100) guarded.emplace_back(guard.indexFile);
  }
  return guarded;
}

}  // namespace fuzz
