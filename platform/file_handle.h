#pragma once
// What an open file is: the system's own handle, and whether this process holds its byte lock.
// Shared by each system's file operations (file_ops_posix.cpp, file_ops_win32.cpp) and the parts
// they have in common (file_ops_shared.cpp) only.
#include <cstdint>
#include <optional>
#include <utility>

namespace platform {

struct FileHandle {
#ifdef _WIN32
  void* handle;  // a HANDLE
  // Which file it is (volume and file index), asked of the system once: a handle's file never
  // changes, and under Wine the question costs some hundred times a size's.
  std::optional<std::pair<std::uint64_t, std::uint64_t>> identity;
#else
  int fd;
#endif
  std::optional<std::uint64_t> lockedByte;
};

}  // namespace platform
