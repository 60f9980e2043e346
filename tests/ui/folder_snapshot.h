#pragma once
// Every file under a folder with its bytes, for telling that a command wrote nothing there.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/script_data_builder.h"

using FolderSnapshot = std::map<std::string, std::vector<unsigned char>>;  // relative path: bytes

inline FolderSnapshot SnapshotOf(const std::filesystem::path& folder) {
  FolderSnapshot files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    files[std::filesystem::relative(entry.path(), folder).string()] = testdata::ReadFile(entry.path().string());
  }
  return files;
}
