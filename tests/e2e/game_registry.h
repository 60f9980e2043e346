#pragma once
// The registry value a first launch reads the game's installation directory from, written and
// removed with Wine's own reg tool, in the 32-bit view the program reads.
#include <string>

namespace e2e {

inline constexpr const char* kGameRegistryKey = "HKLM\\Software\\Halvex\\Varnok II";

// RunCmd: the installation directory followed by the game program's path inside it.
bool RegisterGame(const std::string& runCmd);
// True when the key is gone afterwards, also when there was none.
bool UnregisterGame();
bool GameRegistered();

}  // namespace e2e
