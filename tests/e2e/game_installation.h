#pragma once
// The game installed in the test prefix as the program finds it: a generated data file at the
// installation directory's fixed relative path and, for a registered installation, the registry
// value a first launch reads the directory from. Removed again at the end, registry value included.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/game_data.h"

namespace e2e {

// Where the registry puts a registered installation, and where the program looks without one.
inline constexpr const char* kRegisteredInstallDir = "C:\\Games\\Varnok II";
inline constexpr const char* kFallbackInstallDir = "C:\\Varnok II";

enum class Registration { Registered, NotRegistered };

class GameInstallation {
 public:
  GameInstallation(std::string installDir, std::size_t dataFileSize, Registration registration);
  ~GameInstallation();
  GameInstallation(const GameInstallation&) = delete;
  GameInstallation& operator=(const GameInstallation&) = delete;

  // Whether the data file and the registry state are in place.
  bool Ready() const { return ready_; }
  const std::string& InstallDir() const { return installDir_; }
  std::string DataFilePath() const;
  // The data file as generated: value positions, original values, the constants of each index.
  const testdata::GameData& Generated() const { return generated_; }
  std::vector<unsigned char> DataFileNow() const;

 private:
  std::string installDir_;
  testdata::GameData generated_;
  bool ready_ = false;
};

// The 16-bit value the data file holds for a constant of the generated file.
std::uint16_t ValueOf(const testdata::GameData& generated, const std::vector<unsigned char>& bytes,
                      const std::string& name);

}  // namespace e2e
