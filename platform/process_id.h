#pragma once
// The running process's id, which no other running process has: it keeps the names of temporary
// files apart when two processes work in the same folder at once, and tells which of them a killed
// run left behind.
#include <cstdint>

namespace platform {

std::uint32_t CurrentProcessId();
// True only when the system reports that no process with this id is running; false when one is,
// or when that cannot be told.
bool ProcessGone(std::uint32_t id);

// Whose ids CurrentProcessId gives. Under Wine a Windows process's id cannot be looked up on the
// host system, nor the host's from a Windows program: a file that names its process (a temporary
// file, a lock file) says which system's it is, and each judges only the files of its own.
enum class ProcessIdSystem { Posix, Windows };
extern const ProcessIdSystem kProcessIdSystem;

}  // namespace platform
