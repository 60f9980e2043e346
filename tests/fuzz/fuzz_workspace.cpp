#include "tests/fuzz/fuzz_workspace.h"

#include <filesystem>
#include <system_error>

#include "tests/support/searched_names.h"

namespace fuzz {

Workspace& Workspace::Get() {
  static Workspace workspace;
  return workspace;
}

Workspace::Workspace() {
  const std::filesystem::path game = dir_.Path() / "game";
  std::filesystem::create_directories(game / "_work/Data/scripts/_compiled");
  installDir_ = game.string();
  dataFilePath_ = (game / "_work/Data/scripts/_compiled/Varnok.dat").string();
}

void Workspace::Clear() const {
  std::error_code ignored;
  for (const std::string& index : testdata::IndexFileNames()) std::filesystem::remove(index, ignored);
  std::filesystem::remove("adw.ini", ignored);
}

}  // namespace fuzz
