/*
 * Checks a data file's bytes from before and after a run against the names whose values may
 * differ, and gathers those names from the index files as they are when asked.
 */
#include "tests/fuzz/data_file_checks.h"

#include "tests/fuzz/fuzz_require.h"
#include "tests/support/index_files.h"
#include "tests/support/value_bytes_check.h"

namespace fuzz {

std::vector<testdata::SearchedName> NamesOfCurrentIndexes() {
  std::vector<testdata::SearchedName> names = testdata::DirectConstantNames();
  for (const std::string& index : testdata::IndexFileNames()) {
    for (testdata::SearchedName& n : testdata::IndexedNames(index, testdata::ReadIndex(index))) names.push_back(n);
  }
  return names;
}

std::vector<std::string> CurrentIndexes() {
  std::vector<std::string> contents;
  for (const std::string& index : testdata::IndexFileNames()) contents.push_back(testdata::ReadIndex(index));
  return contents;
}

void RequireOnlyValuesChanged(const std::vector<unsigned char>& before, const std::vector<unsigned char>& after,
                              const std::vector<testdata::SearchedName>& names, const std::string& what) {
  // Require aborts on a mismatch, so the comparison below gets two buffers of equal length.
  Require(after.size() == before.size(), what + ": the data file's size changed");
  const auto outside = testdata::ChangeOutsideValues(before, after, names);
  // The message is built even when the check holds, and `outside` is empty then, hence value_or
  // instead of value.
  Require(!outside, what + ": byte changed outside a located value at " + std::to_string(outside.value_or(0)));
}

}  // namespace fuzz
