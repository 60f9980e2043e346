// The parts of the file operations that are the same on every system: the opening and closing
// around each system's own, whole-file and exact reads over each system's positional read, and the
// handles this process holds open. Statuses, names and locks are each system's own.
#include <algorithm>
#include <cstdint>
#include <new>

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

// A path with a NUL byte is refused before the system sees it, and the cause is given wherever
// it is asked for.
FileHandle* FileOpen(const std::string& path, FileMode mode, FileResult* result) {
  FileResult outcome = HasNul(path) ? Failed(FileError::Refused) : FileResult{};
  FileHandle* file = outcome ? OpenSystemFile(path, mode, outcome) : nullptr;
  if (file != nullptr) OpenFiles().push_back(file);
  if (result != nullptr) *result = outcome;
  return file;
}

FileResult FileClose(FileHandle* file) {
  std::vector<FileHandle*>& open = OpenFiles();
  open.erase(std::remove(open.begin(), open.end(), file), open.end());
  return CloseSystemFile(file);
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
FileResult FileReadAll(FileHandle* file, std::vector<unsigned char>& contents, std::size_t limit) {
  contents.clear();
  constexpr std::size_t kPiece = 64 * 1024;
  std::size_t want = 0, got = 0;
  do {
    const std::size_t had = contents.size();
    want = std::min(kPiece, limit - had);
    try {
      contents.resize(had + want);
    } catch (const std::bad_alloc&) {
      contents.clear();
      return Failed(FileError::NoSpace);
    }
    const FileResult read = ReadUpTo(file, had, contents.data() + had, want, got);
    contents.resize(had + got);
    if (!read) {
      contents.clear();
      return read;
    }
  } while (got == want && contents.size() < limit);
  return {};
}

FileResult FileReadAt(FileHandle* file, std::uint64_t offset, unsigned char* bytes, std::size_t count) {
  std::size_t got = 0;
  const FileResult read = ReadUpTo(file, offset, bytes, count, got);
  if (!read) return read;
  return got == count ? FileResult{} : Failed(FileError::Short);
}

FileResult FileTakeSnapshot(FileHandle* file, std::size_t size, FileSnapshot& snapshot) {
  return snapshot.Take(file, size);
}

}  // namespace platform::os
