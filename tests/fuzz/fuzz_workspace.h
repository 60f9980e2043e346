#pragma once
// The folder a fuzz target works in for the whole run: the current directory (index and settings
// files live there) under TMPDIR, best a tmpfs, with a game installation beside them.
#include <string>

#include "tests/support/temp_dir.h"

namespace fuzz {

class Workspace {
 public:
  static Workspace& Get();

  const std::string& InstallDir() const { return installDir_; }
  const std::string& DataFilePath() const { return dataFilePath_; }
  // Removes the index and settings files and the kept copies of the game a previous input left.
  void Clear() const;

 private:
  Workspace();
  testdata::ScopedWorkingDirectory dir_;
  std::string installDir_;
  std::string dataFilePath_;
};

}  // namespace fuzz
