#pragma once
// The running process's id, which no other running process has: it keeps the names of temporary
// files apart when two processes work in the same folder at once.
#include <cstdint>

namespace platform {

std::uint32_t CurrentProcessId();

}  // namespace platform
