#pragma once
// The index files in the current directory as the data-file targets check against them.
#include <string>
#include <vector>

#include "patch/datafile/data_file.h"
#include "tests/support/searched_names.h"

namespace fuzz {

// The direct constants and every entry of the index files in the current directory: the names an
// Apply with these indexes may write behind.
std::vector<testdata::SearchedName> NamesOfCurrentIndexes();

// The direct constants and every entry of the six index files built from `file`: the names a first
// use, which builds them and applies them at once, may write behind.
std::vector<testdata::SearchedName> NamesOfIndexesBuiltFrom(const std::vector<unsigned char>& file,
                                                            durodivavu::DataFileClass sizeClass);

// The bytes of the six index files, "" for one that does not exist.
std::vector<std::string> CurrentIndexes();

}  // namespace fuzz
