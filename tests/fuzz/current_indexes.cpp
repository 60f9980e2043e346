
/*
 * Reads the index files anew on each call, so the result shows the current directory at that
 * moment; after a run that may build indexes, a caller has to ask again.
 */
#include "tests/fuzz/current_indexes.h"
#include "tests/support/expected_texts.h"
#include "tests/support/index_files.h"

namespace fuzz {

std::vector<testdata::SearchedName> NamesOfCurrentIndexes() {
  std::vector<testdata::SearchedName> names = testdata::DirectConstantNames();
  for (const char* index : testdata::kIndexFiles) {
    for (testdata::SearchedName& n : testdata::IndexedNames(index, testdata::ReadIndex(index))) names.push_back(n);
  }
  return names;
}

std::vector<std::string> CurrentIndexes() {
  std::vector<std::string> contents;
  for (const char* index : testdata::kIndexFiles) contents.push_back(testdata::ReadIndex(index));
  return contents;
}

}  // namespace fuzz
