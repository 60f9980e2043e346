/*
 * Goes through an index file in order, searches each entry's constant in the stream and overwrites
 * its two value bytes, so later searches see the earlier writes.
 */
#include "tests/fuzz/plain_appliers.h"

#include <string>

#include "patch/constants/scale_word.h"
#include "patch/datafile/data_stream.h"
#include "patch/index/index_entry.h"
#include "tests/support/index_files.h"
#include "tests/support/reference_scanner.h"
#include "tests/support/searched_names.h"

using namespace durodivavu;

namespace fuzz {

void PlainScale(DataStream& stream, const IndexedCategory& category, std::int32_t percentage, EntryFilter leaveOut,
                MissingNames& missing) {
  const std::string index = testdata::ReadIndex(category.indexFile);
  const float factor = PercentFactor(percentage);
  std::int32_t next = stream.Tell();
  // An entry is a name, a line feed and two value bytes: for "AB" the line feed is at 2 and the
  // next entry starts at 5. The value bytes are stepped over by count because one may itself be a
  // line feed, as in the value 10.
  for (std::size_t at = 0, lineFeed; (lineFeed = index.find('\n', at)) != std::string::npos && index.size() - lineFeed >= 3;
       at = lineFeed + 3) {
    const std::string nameLine = index.substr(at, lineFeed + 1 - at);
    const std::string name = nameLine.substr(0, nameLine.size() - 1);
    const std::string constant = std::string(category.prefix) + name;
    if (!testdata::IsSearchedEntry(category.indexFile, name)) {
      missing.push_back(NameForReport(constant));
      continue;
    }
    if (leaveOut != nullptr && leaveOut(nameLine)) continue;
    // An entry left out or not found does not move `next`, so the following search starts behind
    // the last value written.
    stream.Seek(category.fromStartOfFile ? 0 : next);
    const std::int32_t value = testdata::ReferenceLocateSymbol(constant + "\n", stream, 0, kSkippedBytes);
    if (stream.Eof() || value > stream.Size() - 2) {
      missing.push_back(constant);
      continue;
    }
    // Scales the value stored in the index, not the one in the data file, so a repeated run does
    // not scale twice.
    const std::uint16_t word = ScaleWord(static_cast<unsigned char>(index[lineFeed + 1]),
                                         static_cast<unsigned char>(index[lineFeed + 2]), factor);
    stream.Seek(value);
    stream.WriteByte(static_cast<unsigned char>(word & 0xFF));
    stream.WriteByte(static_cast<unsigned char>(word >> 8));
    next = value + 2;
  }
}

}  // namespace fuzz
