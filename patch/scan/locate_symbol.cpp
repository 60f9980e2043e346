#include "patch/scan/locate_symbol.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <span>

#include "common/check.h"
#include "patch/datafile/constant_layout.h"
#include "patch/datafile/data_stream.h"
#include "patch/scan/byte_search.h"
#include "patch/scan/stream_byte_ranks.h"

namespace durodivavu {

namespace {

using Byte = unsigned char;

// The byte-at-a-time scanner, from a point where it is fresh up to the first point after `beyond`
// where it is fresh again. Returns the end of the match when one starts before that point, else 0
// with `resume` set to the fresh point.
std::size_t ScanFrom(std::span<const Byte> bytes, std::string_view name, std::size_t from, std::size_t beyond,
                     std::size_t& resume) {
  Check(from <= beyond);
  const Byte* data = bytes.data();
  const std::size_t size = bytes.size();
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

// Leaves the stream where the byte-at-a-time scanner would have: behind the match, or at the end
// with the indicator set.
std::int32_t Finish(DataStream& stream, std::size_t end, std::int32_t offset) {
  if (end == 0) {
    stream.SetScanState(stream.Size(), true);
    return Result(stream.Size(), offset);
  }
  Check(end <= static_cast<std::size_t>(stream.Size()));
  stream.SetScanState(static_cast<std::int32_t>(end), false);
  return Result(static_cast<std::int64_t>(end), offset);
}

}  // namespace

SymbolMatcher::SymbolMatcher(std::string_view name, std::size_t fresh) : name_(name), fresh_(fresh) {}

std::size_t SymbolMatcher::LastFreshPoint(const Byte* data, std::size_t at) {
  Check(at >= fresh_);
  std::size_t start = at;
  // Most occurrences follow a byte outside the name, and one look through the name tells that.
  if (start > fresh_ && name_.find(static_cast<char>(data[start - 1])) != std::string_view::npos) {
    --start;
    while (start > fresh_ && InName(data[start - 1])) --start;
  }
  return start;
}

std::size_t SymbolMatcher::Confirm(const Byte* data, std::size_t size, std::size_t at) {
  Check(at >= fresh_ && at + name_.size() <= size);
  const std::size_t start = LastFreshPoint(data, at);
  // Fresh at the occurrence itself: the scanner reads it as it is.
  if (start == at) return at + name_.size();
  std::size_t resume = 0;
  const std::size_t end = ScanFrom({data, size}, name_, start, at, resume);
  if (end == 0) fresh_ = std::max(resume, at + 1);
  return end;
}

bool SymbolMatcher::InName(Byte byte) {
  if (!inName_[4]) {
    for (char c : name_) inName_[static_cast<Byte>(c) >> 6] |= std::uint64_t{1} << (static_cast<Byte>(c) & 63);
    inName_[4] = 1;
  }
  return (inName_[byte >> 6] >> (byte & 63) & 1) != 0;
}

std::int32_t LocateSymbol(std::string_view name, DataStream& stream, std::uint8_t rewindFirst,
                          std::int32_t offset) {
  if (rewindFirst == 1) stream.Rewind();
  if (stream.Eof()) return Result(stream.Tell(), offset);

  const auto& bytes = stream.Bytes();
  const Byte* data = bytes.data();
  const std::size_t size = bytes.size();
  const std::size_t from = static_cast<std::size_t>(std::max(stream.Tell(), 0));

  if (from >= size || name.empty()) {  // beyond the end the first read fails and the position stays
    stream.SetScanState(stream.Tell(), true);
    return Result(stream.Tell(), offset);
  }

  SymbolMatcher matcher(name, from);
  const SubstringSearch searcher(name, RanksOfSnapshot(stream));
  for (std::size_t at = from; at < size;) {
    const Byte* hit = searcher.Find(data + at, data + size);
    if (hit == data + size) break;
    const std::size_t found = static_cast<std::size_t>(hit - data);
    if (const std::size_t end = matcher.Confirm(data, size, found); end != 0) return Finish(stream, end, offset);
    at = matcher.Fresh();
  }
  return Finish(stream, 0, offset);
}

std::optional<std::int32_t> SeekToValue(DataStream& stream, std::string_view name, int width) {
  // Worked out past the range of a position: near the end of a file of almost 2 GiB the value
  // position of a name lies beyond what a position can hold, and so beyond the file.
  const std::int64_t position = std::int64_t{LocateSymbol(name, stream, 1, 0)} + kNameToValue;
  if (stream.Eof() || position > std::int64_t{stream.Size()} - width) return std::nullopt;
  stream.Seek(static_cast<std::int32_t>(position));
  return static_cast<std::int32_t>(position);
}

SubstringSearch::SubstringSearch(std::string_view pattern, const ByteRanks& ranks)
    : pattern_(reinterpret_cast<const Byte*>(pattern.data())), size_(pattern.size()) {
  // The first of equals. The rarest so far is kept as its rank in a register: a store to a member
  // might change the pattern's bytes, as far as the compiler knows, and would be waited on.
  std::size_t anchor = 0;
  std::uint64_t rarest = size_ > 0 ? ranks[pattern_[0]] : 0;
  for (std::size_t i = 1; i < size_; ++i) {
    const std::uint64_t rank = ranks[pattern_[i]];
    if (rank < rarest) {
      anchor = i;
      rarest = rank;
    }
  }
  anchor_ = anchor;
  // The byte farthest from the anchor: in a name followed by its line feed, the line feed.
  if (size_ > 0) other_ = anchor_ < size_ - 1 - anchor_ ? size_ - 1 : 0;
}

const Byte* SubstringSearch::Find(const Byte* first, const Byte* last) const {
  if (size_ == 0) return first;
  if (static_cast<std::size_t>(last - first) < size_) return last;
  const Byte* from = first + anchor_;
  const Byte* end = last - (size_ - 1 - anchor_);  // the anchor of the last place that fits
  while (from < end) {
    const Byte* hit = FindByte(from, end, pattern_[anchor_]);
    if (hit == end) return last;
    const Byte* candidate = hit - anchor_;
    // Among upper-case names the anchor alone matches often: one more byte first is cheaper
    // than a comparison call at every such place.
    if (candidate[other_] == pattern_[other_] && std::memcmp(candidate, pattern_, size_) == 0) return candidate;
    from = hit + 1;
  }
  return last;
}

}  // namespace durodivavu
