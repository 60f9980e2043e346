#pragma once
// The check every writing test of the data file shares: whatever a command did, it changed
// nothing but value bytes of constants it could have located.
#include <cstddef>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tests/support/searched_names.h"

namespace testdata {

// Which positions of a file are value bytes behind a searched name. Refers to the names it is made
// from, which must outlive it.
class ValueByteTable {
 public:
  explicit ValueByteTable(const std::vector<SearchedName>& names);
  // Whether `bytes` holds a name whose value covers position `p`: a value lies 29 bytes behind the
  // end of the name, and a name searched with its line feed is followed by one.
  bool CoversValueByte(const std::vector<unsigned char>& bytes, std::size_t p) const;

 private:
  struct Widths {
    int bare = 0;      // searched without a line feed
    int lineFeed = 0;  // searched with one
  };
  std::unordered_map<std::string_view, Widths> widths_;
  std::set<std::size_t> lengths_;  // ascending
};

// The first position at which `after` differs from `before` and that is no value byte of an
// occurrence of one of `names`, in `before` or in `after`. nullopt when every change is such a
// value byte. Exact for files in which no write makes or breaks a name another write relies on. Files of different sizes differ at
// the end of the shorter one.
std::optional<std::size_t> ChangeOutsideValues(const std::vector<unsigned char>& before,
                                               const std::vector<unsigned char>& after,
                                               const std::vector<SearchedName>& names);

}  // namespace testdata
