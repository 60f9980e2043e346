/*
 * Finds the first byte that differs between two versions of a file and that no searched name
 * accounts for. ChangeOutsideValues visits the differing positions in ascending order and puts
 * each to a table built from the names. The table works backwards from the position to where a
 * name would have to end, and a change passes if either version holds such a name there.
 */
#include "tests/support/value_bytes_check.h"

#include <algorithm>
#include <cstring>


namespace testdata {
namespace {

// From the end of a name to its value.
constexpr std::size_t kValueDistance = 29;

// The first position from `from` on where the two differ, or `size`.
std::size_t NextDifference(const unsigned char* a, const unsigned char* b, std::size_t from, std::size_t size) {
  constexpr std::size_t kChunk = 4096;
  while (from < size) {
    const std::size_t count = std::min(kChunk, size - from);
    if (std::memcmp(a + from, b + from, count) != 0) {
      for (std::size_t i = from; i < from + count; ++i) {
        if (a[i] != b[i]) return i;
      }
    }
    from += count;
  }
  return size;
}

}  // namespace

ValueByteTable::ValueByteTable(const std::vector<SearchedName>& names) {
  for (const SearchedName& n : names) {
    Widths& w = widths_[n.name];
    int& width = n.lineFeedSearched ? w.lineFeed : w.bare;
    // A name listed more than once keeps the largest width of its kind.
    width = std::max(width, n.width);
    lengths_.insert(n.name.size());
  }
}

bool ValueByteTable::CoversValueByte(const std::vector<unsigned char>& bytes, std::size_t p) const {
  // The position may be byte 0 to 3 of a value. For p = 131, j = 2 tries a value starting at 129,
  // whose name would fill the bytes just before 100.
  for (std::size_t j = 0; j < 4 && j <= p; ++j) {
    const std::size_t value = p - j;
    if (value < kValueDistance) break;
    const std::size_t nameEnd = value - kValueDistance;
    const bool lineFeedFollows = bytes[nameEnd] == '\n';
    for (std::size_t length : lengths_) {
      // The lengths ascend, so the remaining ones would reach back before the start of the file
      // too.
      if (length > nameEnd) break;
      const std::string_view candidate(reinterpret_cast<const char*>(bytes.data()) + nameEnd - length, length);
      const auto found = widths_.find(candidate);
      if (found == widths_.end()) continue;
      const int width = std::max(found->second.bare, lineFeedFollows ? found->second.lineFeed : 0);
      // A width of 2 covers j = 0 and j = 1.
      if (static_cast<int>(j) < width) return true;
    }
  }
  return false;
}

std::optional<std::size_t> ChangeOutsideValues(const std::vector<unsigned char>& before,
                                               const std::vector<unsigned char>& after,
                                               const std::vector<SearchedName>& names) {
  const std::size_t size = std::min(before.size(), after.size());
  const ValueByteTable table(names);
  for (std::size_t p = NextDifference(before.data(), after.data(), 0, size); p < size;
       p = NextDifference(before.data(), after.data(), p + 1, size)) {
    if (!table.CoversValueByte(before, p) && !table.CoversValueByte(after, p)) return p;
  }
  if (before.size() != after.size()) return size;
  return std::nullopt;
}

}  // namespace testdata
