#pragma once
// The index files in the current directory as the data-file targets check against them.
#include <string>
#include <vector>

#include "tests/support/searched_names.h"

namespace fuzz {

// The direct constants and every entry of the index files in the current directory: the names an
// Apply with these indexes may write behind.
std::vector<testdata::SearchedName> NamesOfCurrentIndexes();

// The bytes of the six index files, "" for one that does not exist.
std::vector<std::string> CurrentIndexes();

}  // namespace fuzz
