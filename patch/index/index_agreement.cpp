/*
 * Tests an index against the data file by running the visitor the appliers use with callbacks that
 * return no word, so nothing is written. One test expects each recorded value scaled by a
 * percentage, the other the recorded value itself. Both rewind before the visit, because forward
 * searches begin at the stream's position, and again after it.
 */
#include "patch/index/index_agreement.h"

#include <optional>
#include <span>

#include "common/check.h"
#include "patch/datafile/data_stream.h"
#include "patch/constants/scale_word.h"

namespace durodivavu {

bool ScaledFromIndex(DataStream& stream, const IndexedCategory& category, std::int32_t percentage) {
  const float factor = PercentFactor(percentage);
  const std::span<const unsigned char> bytes = stream.Bytes();
  bool agrees = true;
  bool compared = false;
  MissingNames notInFile;  // entries the file lacks say nothing about its values
  stream.Rewind();
  const auto compare = [&](const IndexEntry& entry, std::int32_t value) -> std::optional<std::uint16_t> {
    const std::uint16_t expected = ScaleWord(entry.lo, entry.hi, factor);
    // Without this, an index whose entries are all left out or not found would agree with any
    // percentage.
    compared = true;
    Check(value >= 0 && value <= stream.Size() - 2);  // a value the file holds whole
    // Low byte first: an expected word of 300 (0x012C) needs 0x2C, then 0x01.
    if (bytes[value] != (expected & 0xFF) || bytes[value + 1] != (expected >> 8)) agrees = false;
    return std::nullopt;
  };
  const bool readable = VisitIndexedConstants(stream, category, category.npcEntry, notInFile, compare);
  stream.Rewind();
  return readable && compared && agrees;
}

bool HoldsRecordedValues(DataStream& stream, const IndexedCategory& category) {
  const std::span<const unsigned char> bytes = stream.Bytes();
  bool holds = true;
  MissingNames notInFile;
  stream.Rewind();
  const auto compare = [&](const IndexEntry& entry, std::int32_t value) -> std::optional<std::uint16_t> {
    Check(value >= 0 && value <= stream.Size() - 2);  // a value the file holds whole
    if (bytes[value] != entry.lo || bytes[value + 1] != entry.hi) holds = false;
    return std::nullopt;
  };
  const bool readable = VisitIndexedConstants(stream, category, nullptr, notInFile, compare);
  stream.Rewind();
  // Here a name that is not found counts against the index.
  return readable && notInFile.empty() && holds;
}

}  // namespace durodivavu
