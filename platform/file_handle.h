#pragma once
// What an open file is on every system: a C library stream over a file the system's own call
// opened (file_ops_posix.cpp, file_ops_win32.cpp). Shared by those files and the operations on
// the open stream (file_ops_stream.cpp) only.
#include <cstdio>

namespace platform {

struct FileHandle {
  std::FILE* stream;
};

}  // namespace platform
