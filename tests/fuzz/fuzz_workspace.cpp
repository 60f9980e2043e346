/*
 * One workspace, set up on the first Get, serves every input of the process: the game's folders
 * stay, while Clear removes the files that would let one input affect the next.
 */
#include "tests/fuzz/fuzz_workspace.h"

#include <filesystem>
#include <system_error>

#include "patch/datafile/kept_copy.h"
#include "tests/support/expected_texts.h"
#include "tests/support/installed_game.h"

namespace fuzz {

Workspace& Workspace::Get() {
  static Workspace workspace;
  return workspace;
}

Workspace::Workspace() {
  const std::filesystem::path game = dir_.Path() / "game";
  const std::filesystem::path dataFile = testdata::DataFileOf(game);
  std::filesystem::create_directories(dataFile.parent_path());
  installDir_ = game.string();
  dataFilePath_ = dataFile.string();
}

void Workspace::Clear() const {
  // With an error code, remove does not throw when the file system refuses; a file that does not
  // exist is no error anyway.
  std::error_code ignored;
  for (const char* index : testdata::kIndexFiles) std::filesystem::remove(index, ignored);
  std::filesystem::remove("adw.ini", ignored);
  std::filesystem::remove(durodivavu::KeptCopyPath(dataFilePath_), ignored);
  std::filesystem::remove(durodivavu::PreviousKeptCopyPath(dataFilePath_), ignored);
}

}  // namespace fuzz
