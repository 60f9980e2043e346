// make-game-data: writes a data file of realistic shape and size, for a demo installation or a
// test prefix.
//
//   make-game-data PATH [SIZE]
//
// SIZE in bytes, 8 MiB when not given; the file is exactly that long. Folders on the way are
// created.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "tests/support/game_data.h"
#include "tests/support/script_data_builder.h"

using namespace durodivavu;

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make-game-data PATH [SIZE]\n");
    return 2;
  }
  testdata::GameDataOptions options;
  if (argc == 3) {
    char* end = nullptr;
    const unsigned long long size = std::strtoull(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || size == 0) {
      std::fprintf(stderr, "make-game-data: not a size in bytes: %s\n", argv[2]);
      return 2;
    }
    options.size = static_cast<std::size_t>(size);
  }
  try {
    const testdata::GameData data = testdata::GenerateGameData(options);
    if (data.bytes.size() != options.size) {
      std::fprintf(stderr, "make-game-data: the constants alone take %zu bytes, more than %zu\n", data.bytes.size(),
                   options.size);
      return 1;
    }
    const std::filesystem::path path(argv[1]);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    testdata::WriteFile(path.string(), data.bytes);
    std::printf("make-game-data: wrote %zu bytes to %s\n", data.bytes.size(), path.string().c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make-game-data: %s\n", error.what());
    return 1;
  }
  return 0;
}
