
/*
 * Lists the names an Apply may write behind, from the index files on disk or from indexes built in
 * memory out of a data file's bytes, and snapshots the index files for comparing runs. Disk reads
 * use relative names, so results depend on the current directory and the moment of the call.
 */
#include "tests/fuzz/current_indexes.h"

#include <memory>

#include "patch/datafile/data_stream.h"
#include "patch/index/index_builders.h"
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

std::vector<testdata::SearchedName> NamesOfIndexesBuiltFrom(const std::vector<unsigned char>& file,
                                                            durodivavu::DataFileClass sizeClass) {
  std::vector<testdata::SearchedName> names = testdata::DirectConstantNames();
  const std::unique_ptr<durodivavu::DataStream> stream = durodivavu::DataStream::FromBytes(file);
  durodivavu::MissingNames missing;
  const durodivavu::IndexBuilds builds = durodivavu::BuildEveryIndex(*stream, sizeClass, missing);
  for (std::size_t i = 0; i < builds.size(); ++i) {
    // The builds carry no file names: build i has to be the index of kIndexFiles[i], or its
    // entries are read under another's name.
    for (testdata::SearchedName& n : testdata::IndexedNames(testdata::kIndexFiles[i], builds[i])) names.push_back(n);
  }
  return names;
}

std::vector<std::string> CurrentIndexes() {
  std::vector<std::string> contents;
  // A missing file still takes its place, so two snapshots compare position by position.
  for (const char* index : testdata::kIndexFiles) contents.push_back(testdata::ReadIndex(index));
  return contents;
}

}  // namespace fuzz
