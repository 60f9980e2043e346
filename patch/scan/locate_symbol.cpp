#include "patch/scan/locate_symbol.h"

#include <algorithm>
#include <limits>

#include "patch/datafile/data_stream.h"
#include "patch/scan/substring_search.h"
#include "patch/scan/symbol_matcher.h"

namespace {

// The position plus the offset, held to what a position can hold: the result never wraps round to
// a position inside the file.
std::int32_t Result(std::int64_t position, std::int32_t offset) {
  const std::int64_t sum = position + offset;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Leaves the stream where the byte-at-a-time scanner would have: behind the match, or at the end
// with the indicator set.
std::int32_t Finish(DataStream& stream, std::size_t end, std::int32_t offset) {
  if (end == 0) {
    stream.SetScanState(stream.Size(), true);
    return Result(stream.Size(), offset);
  }
  stream.SetScanState(static_cast<std::int32_t>(end), false);
  return Result(static_cast<std::int64_t>(end), offset);
}

}  // namespace

std::int32_t LocateSymbol(std::string_view name, DataStream& stream, std::uint8_t rewindFirst,
                          std::int32_t offset) {
  if (rewindFirst == 1) stream.Rewind();
  if (stream.Eof()) return Result(stream.Tell(), offset);

  const auto& bytes = stream.Bytes();
  const unsigned char* data = bytes.data();
  const std::size_t size = bytes.size();
  const std::size_t from = static_cast<std::size_t>(std::max(stream.Tell(), 0));

  if (from >= size || name.empty()) {  // beyond the end the first read fails and the position stays
    stream.SetScanState(stream.Tell(), true);
    return Result(stream.Tell(), offset);
  }

  SymbolMatcher matcher(name, from);
  const SubstringSearch searcher(name, stream.SampledByteRanks());
  for (std::size_t at = from; at < size;) {
    const unsigned char* hit = searcher.Find(data + at, data + size);
    if (hit == data + size) break;
    const std::size_t found = static_cast<std::size_t>(hit - data);
    if (const std::size_t end = matcher.Confirm(data, size, found); end != 0) return Finish(stream, end, offset);
    at = matcher.Fresh();
  }
  return Finish(stream, 0, offset);
}
