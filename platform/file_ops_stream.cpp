// The operations on an open file that are the same on every system: reads and writes through its
// C library stream, and the handles this process holds open. Opening, statuses and names are each
// system's own.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <new>

#include "platform/file_handle.h"
#include "platform/file_ops_os.h"
#include "platform/file_snapshot.h"

namespace platform::os {
namespace {

// One thread, a handful of files open at a time.
std::vector<FileHandle*>& OpenFiles() {
  static std::vector<FileHandle*> open;
  return open;
}

}  // namespace

bool HasNul(const std::string& path) { return path.find('\0') != std::string::npos; }

FileHandle* RegisterOpenFile(std::FILE* stream) {
  FileHandle* file = new FileHandle{stream};
  OpenFiles().push_back(file);
  return file;
}

// Asked of the system only here, when a link is to be followed: a status costs a few system calls
// under Wine, too many to pay at every open.
bool FileOpenInThisProcess(const FileStatus& file) {
  const std::vector<FileHandle*>& open = OpenFiles();
  return std::any_of(open.begin(), open.end(), [&](FileHandle* h) {
    FileStatus status;
    return os::FileStatusOf(h, status) && status.SameFile(file);
  });
}

// Read to its end rather than to a size asked for first: a status costs a few system calls under
// Wine, and the end is where the reading stops anyway.
bool FileReadAll(FileHandle* file, std::vector<unsigned char>& contents, std::size_t limit) {
  contents.clear();
  if (std::fseek(file->stream, 0, SEEK_SET) != 0) return false;
  constexpr std::size_t kPiece = 64 * 1024;
  std::size_t want = 0, got = 0;
  do {
    const std::size_t had = contents.size();
    want = std::min(kPiece, limit - had);
    try {
      contents.resize(had + want);
    } catch (const std::bad_alloc&) {
      contents.clear();
      return false;
    }
    got = std::fread(contents.data() + had, 1, want, file->stream);
    contents.resize(had + got);
  } while (got == want && contents.size() < limit);
  if (std::ferror(file->stream) != 0) return false;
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

bool FileTakeSnapshot(FileHandle* file, std::size_t size, FileSnapshot& snapshot) { return snapshot.Take(file, size); }

bool FileClose(FileHandle* file) {
  std::vector<FileHandle*>& open = OpenFiles();
  open.erase(std::remove(open.begin(), open.end(), file), open.end());
  const bool closed = std::fclose(file->stream) == 0;
  delete file;
  return closed;
}

bool FileFlush(FileHandle* file) { return std::fflush(file->stream) == 0; }

}  // namespace platform::os
