#pragma once
// The names Apply and Import look for, worked out by the tests independently of the product: the
// direct constants, and for each index file the search string of every entry in it.
#include <string>
#include <string_view>
#include <vector>

namespace testdata {

struct SearchedName {
  std::string name;       // without a line feed
  int width;              // value bytes a command may write behind it
  bool lineFeedSearched;  // searched with its line feed, so found only where one follows the name
};

// The four one-byte direct constants and the four-byte trade multiplier.
std::vector<SearchedName> DirectConstantNames();

// Whether the applier of `indexFile` searches an entry with this name: never one with a byte other
// than A-Z, 0-9 and _; in spelld2.dat, which has no prefix, only a special spell (so never an empty
// name); under a prefix an empty name too, which is the constant named by the prefix alone.
bool IsSearchedEntry(std::string_view indexFile, std::string_view name);

// Every entry of an index file's bytes as the applier of `indexFile` searches it: the applier's
// prefix and the entry's name, two value bytes wide, found only before a line feed. Entries no
// applier searches are left out.
std::vector<SearchedName> IndexedNames(std::string_view indexFile, std::string_view bytes);

}  // namespace testdata
