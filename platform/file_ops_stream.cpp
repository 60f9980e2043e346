// The operations on an open file that are the same on every system: reads and writes through its
// C library stream. Opening, sizes, mappings and names are each system's own.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <new>

#include "platform/file_handle.h"
#include "platform/file_ops_os.h"

namespace platform::os {

bool FileReadAll(FileHandle* file, std::vector<unsigned char>& contents, std::size_t limit) {
  std::uint64_t size = 0;
  if (!os::FileSize(file, size) || std::fseek(file->stream, 0, SEEK_SET) != 0) return false;
  try {
    contents.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size, limit)));
  } catch (const std::bad_alloc&) {
    contents.clear();
    return false;
  }
  const std::size_t got = contents.empty() ? 0 : std::fread(contents.data(), 1, contents.size(), file->stream);
  if (got != contents.size()) return false;
  // A following write on an update stream must not follow a read without a positioning call.
  return std::fseek(file->stream, 0, SEEK_SET) == 0;
}

bool FileWriteAt(FileHandle* file, std::size_t offset, const unsigned char* bytes, std::size_t count) {
  if (offset > static_cast<std::size_t>(std::numeric_limits<long>::max())) return false;
  if (std::fseek(file->stream, static_cast<long>(offset), SEEK_SET) != 0) return false;
  return std::fwrite(bytes, 1, count, file->stream) == count;
}

bool FileReadAt(FileHandle* file, std::size_t offset, unsigned char* bytes, std::size_t count) {
  if (offset > static_cast<std::size_t>(std::numeric_limits<long>::max())) return false;
  if (std::fseek(file->stream, static_cast<long>(offset), SEEK_SET) != 0) return false;
  return std::fread(bytes, 1, count, file->stream) == count;
}

bool FileClose(FileHandle* file) {
  bool closed = std::fclose(file->stream) == 0;
  delete file;
  return closed;
}

bool FileFlush(FileHandle* file) { return std::fflush(file->stream) == 0; }

}  // namespace platform::os
