#include "tests/support/value_bytes_check.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string_view>
#include <unordered_map>

namespace testdata {
namespace {

// From the end of a name to its value.
constexpr std::size_t kValueDistance = 29;

struct Widths {
  int bare = 0;      // searched without a line feed
  int lineFeed = 0;  // searched with one
};

// Refers to the names it is made from, which must outlive it.
class NameTable {
 public:
  explicit NameTable(const std::vector<SearchedName>& names) {
    for (const SearchedName& n : names) {
      Widths& w = widths_[n.name];
      int& width = n.lineFeedSearched ? w.lineFeed : w.bare;
      width = std::max(width, n.width);
      lengths_.insert(n.name.size());
    }
  }

  // Whether `bytes` holds a searched name whose value covers position `p`.
  bool CoversValueByte(const std::vector<unsigned char>& bytes, std::size_t p) const {
    for (std::size_t j = 0; j < 4 && j <= p; ++j) {
      const std::size_t value = p - j;
      if (value < kValueDistance) break;
      const std::size_t nameEnd = value - kValueDistance;
      const bool lineFeedFollows = bytes[nameEnd] == '\n';
      for (std::size_t length : lengths_) {
        if (length > nameEnd) break;
        const std::string_view candidate(reinterpret_cast<const char*>(bytes.data()) + nameEnd - length, length);
        const auto found = widths_.find(candidate);
        if (found == widths_.end()) continue;
        const int width = std::max(found->second.bare, lineFeedFollows ? found->second.lineFeed : 0);
        if (static_cast<int>(j) < width) return true;
      }
    }
    return false;
  }

 private:
  std::unordered_map<std::string_view, Widths> widths_;
  std::set<std::size_t> lengths_;  // ascending
};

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

std::optional<std::size_t> ChangeOutsideValues(const std::vector<unsigned char>& before,
                                               const std::vector<unsigned char>& after,
                                               const std::vector<SearchedName>& names) {
  const std::size_t size = std::min(before.size(), after.size());
  const NameTable table(names);
  for (std::size_t p = NextDifference(before.data(), after.data(), 0, size); p < size;
       p = NextDifference(before.data(), after.data(), p + 1, size)) {
    if (!table.CoversValueByte(before, p) && !table.CoversValueByte(after, p)) return p;
  }
  if (before.size() != after.size()) return size;
  return std::nullopt;
}

}  // namespace testdata
