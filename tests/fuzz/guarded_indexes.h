#pragma once
// The index files Apply must not build from a data file: those whose category's reference
// constant, located with the tests' own scanner, holds a value other than 100.
#include <string>
#include <vector>

namespace fuzz {

std::vector<std::string> GuardedIndexes(const std::vector<unsigned char>& dataFile, bool compatMode);

}  // namespace fuzz
