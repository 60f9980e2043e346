#pragma once
// The files marked for removal on an interruption (removed_if_interrupted.h), as each system's
// handler reads them: fixed slots of plain bytes, which a signal handler may read.
#include <atomic>
#include <cstddef>

namespace platform::interrupt {

inline constexpr int kSlots = 16;
inline constexpr std::size_t kPathRoom = 1024;

struct Slot {
  std::atomic<bool> taken{false};   // by a RemovedIfInterrupted
  std::atomic<bool> marked{false};  // its path is whole and to be removed
  char path[kPathRoom];             // as this system names it, ending in a NUL
};
Slot* Slots();

// Each system's: installs its handler once, before the first file is marked.
void InstallHandler();
// The path as the system's removal takes it.
void ToSystemPath(char* path);

}  // namespace platform::interrupt
