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

}  // namespace platform
