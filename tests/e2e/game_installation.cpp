/*
 * Builds a game installation on disk and in the registry, and takes it down again. The constructor
 * clears leftovers, writes a generated data file and registers the game last; each failing step
 * returns early with ready_ still false. The destructor cleans up in that case too, since the
 * constructor has completed. Later reads go to the file on disk, so they show what the program has
 * changed.
 */
#include "tests/e2e/game_installation.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "tests/e2e/game_registry.h"
#include "tests/support/installed_game.h"
#include "tests/support/script_data_builder.h"

using namespace durodivavu;

namespace e2e {
namespace {

// RunCmd names the game's program, 19 characters after the installation directory.
constexpr const char* kGameProgramRelativePath = "\\System\\Varnok2.exe";

// Errors are dropped because a missing folder is fine. For C:\Games\Varnok II this deletes that
// folder with its contents, then C:\Games if it is empty.
void RemoveInstallation(const std::string& installDir) {
  std::error_code ignored;
  const std::filesystem::path path(installDir);
  std::filesystem::remove_all(path, ignored);
  std::filesystem::remove(path.parent_path(), ignored);  // only when nothing else is in it
}

}  // namespace

GameInstallation::GameInstallation(std::string installDir, std::size_t dataFileSize, Registration registration)
    : installDir_(std::move(installDir)) {
  // What an interrupted earlier run may have left behind.
  RemoveInstallation(installDir_);
  if (!UnregisterGame()) return;

  testdata::GameDataOptions options;
  options.size = dataFileSize;
  generated_ = testdata::GenerateGameData(options);
  if (generated_.bytes.size() != dataFileSize) return;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(DataFilePath()).parent_path(), error);
  if (error) return;
  testdata::WriteFile(DataFilePath(), generated_.bytes);
  // Checks the size on disk, so a write that failed or stopped short leaves the installation not
  // ready.
  if (std::filesystem::file_size(DataFilePath(), error) != dataFileSize || error) return;

  ready_ = registration == Registration::NotRegistered || RegisterGame(installDir_ + kGameProgramRelativePath);
}

GameInstallation::~GameInstallation() {
  UnregisterGame();
  RemoveInstallation(installDir_);
}

std::string GameInstallation::DataFilePath() const { return testdata::DataFileOf(installDir_).string(); }

std::vector<unsigned char> GameInstallation::DataFileNow() const { return testdata::ReadFile(DataFilePath()); }

std::uint16_t ValueOf(const testdata::GameData& generated, const std::vector<unsigned char>& bytes,
                      const std::string& name) {
  return testdata::WordAt(bytes, generated.valuePositions.at(name));
}

}  // namespace e2e
