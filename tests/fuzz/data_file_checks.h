#pragma once
// What the data-file targets check after every run that may write.
#include <string>
#include <vector>

#include "tests/support/searched_names.h"

namespace fuzz {

// The direct constants and every entry of the index files in the current directory.
std::vector<testdata::SearchedName> NamesOfCurrentIndexes();

// The bytes of the six index files, "" for one that does not exist.
std::vector<std::string> CurrentIndexes();

// Aborts when the size changed or a byte changed that is no value byte behind one of `names`.
void RequireOnlyValuesChanged(const std::vector<unsigned char>& before, const std::vector<unsigned char>& after,
                              const std::vector<testdata::SearchedName>& names, const std::string& what);

}  // namespace fuzz
