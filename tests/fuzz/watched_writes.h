#pragma once
// Checks every write to the data file as it happens, through the fuzz targets' own file operations
// (watching_file_ops.cpp), which their executables link in place of the product's forwarders.
// Checking each write against the file as it is at that moment is exact even where an earlier
// write made or broke a name that a later search found.
#include <string>
#include <vector>

#include "tests/support/searched_names.h"

namespace fuzz {

// From now on every byte written to the file at `path` (a backslash counts as a slash) must be a
// value byte behind one of `names` in the file as it is just before that byte is written: the
// process aborts otherwise. With no names, any write aborts.
void WatchDataFileWrites(const std::string& path, std::vector<testdata::SearchedName> names);
void StopWatching();

}  // namespace fuzz
