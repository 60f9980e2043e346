#include "patch/locate_symbol.h"

#include <algorithm>
#include <array>
#include <limits>

#include "patch/data_stream.h"
#include "patch/substring_search.h"

namespace {

using Byte = unsigned char;

// The byte-at-a-time scanner, from a point where it is fresh (no partial match under way) up to
// the first point after `beyond` where it is fresh again. Returns the end of the match when one
// starts before that point, else 0 with `resume` set to the fresh point.
std::size_t ScanFrom(const Byte* data, std::size_t size, std::string_view name, std::size_t from,
                     std::size_t beyond, std::size_t& resume) {
  const Byte first = static_cast<Byte>(name[0]);
  std::size_t i = from;
  while (i <= beyond && i < size) {
    if (data[i] != first) {
      ++i;
      continue;
    }
    std::size_t k = 1;
    while (k < name.size()) {
      if (i + k >= size) {  // the read fails: end of file
        resume = size;
        return 0;
      }
      if (data[i + k] != static_cast<Byte>(name[k])) break;
      ++k;
    }
    if (k == name.size()) return i + k;
    i += k + 1;  // the failing byte is consumed
  }
  resume = std::min(i, size);
  return 0;
}

// The position plus the offset, held to what a position can hold: the result never wraps round to
// a position inside the file.
std::int32_t Result(std::int64_t position, std::int32_t offset) {
  const std::int64_t sum = position + offset;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::int32_t LocateSymbol(std::string_view name, DataStream& stream, std::uint8_t rewindFirst,
                          std::int32_t offset) {
  if (rewindFirst == 1) stream.Rewind();
  if (stream.Eof()) return Result(stream.Tell(), offset);

  const auto& bytes = stream.Bytes();
  const Byte* data = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t fresh = static_cast<std::size_t>(std::max(stream.Tell(), 0));

  if (fresh >= size || name.empty()) {  // beyond the end the first read fails and the position stays
    stream.SetScanState(stream.Tell(), true);
    return Result(stream.Tell(), offset);
  }

  // The scanner is always fresh just after a byte that does not occur in the name, so every true
  // match is an occurrence of the name as a substring, and it is confirmed by replaying the
  // byte-exact scanner only from the last such byte before it.
  std::array<bool, 256> inName{};
  for (char c : name) inName[static_cast<Byte>(c)] = true;
  const SubstringSearch searcher(name, &stream.SampledByteCounts());

  while (fresh < size) {
    const Byte* hit = searcher.Find(data + fresh, data + size);
    if (hit == data + size) break;
    const std::size_t at = static_cast<std::size_t>(hit - data);
    std::size_t start = at;
    while (start > fresh && inName[data[start - 1]]) --start;
    std::size_t resume = 0;
    std::size_t end = ScanFrom(data, size, name, start, at, resume);
    if (end != 0) {
      stream.SetScanState(static_cast<std::int32_t>(end), false);
      return Result(static_cast<std::int64_t>(end), offset);
    }
    fresh = std::max(resume, at + 1);
  }
  stream.SetScanState(static_cast<std::int32_t>(size), true);
  return Result(static_cast<std::int64_t>(size), offset);
}
