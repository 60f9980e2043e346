#pragma once
// What an open file is: the system's own handle, and whether this process holds its byte lock.
// Shared by each system's file operations (file_ops_posix.cpp, file_ops_win32.cpp) and the parts
// they have in common (file_ops_shared.cpp) only.
#include <cstdint>
#include <optional>

namespace platform {

struct FileHandle {
#ifdef _WIN32
  void* handle;  // a HANDLE
#else
  int fd;
#endif
  std::optional<std::uint64_t> lockedByte;
};

}  // namespace platform
