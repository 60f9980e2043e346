/*
 * Passes each file operation to its namesake in platform::os, arguments and result unchanged, and
 * keeps no state or checks of its own.
 */
#include "platform/file_ops.h"

#include "platform/file_ops_os.h"

namespace platform {

// The os:: prefix is needed here and below: without it the name would find this very function,
// which would call itself without end.
FileHandle* FileOpen(const std::string& path, FileMode mode) { return os::FileOpen(path, mode); }
bool FileReadAll(FileHandle* file, std::vector<unsigned char>& contents, std::size_t limit) {
  return os::FileReadAll(file, contents, limit);
}
bool FileWriteAt(FileHandle* file, std::size_t offset, const unsigned char* bytes, std::size_t count) {
  return os::FileWriteAt(file, offset, bytes, count);
}
// A read that comes up short gives false, but may already have changed part of the buffer.
bool FileReadAt(FileHandle* file, std::size_t offset, unsigned char* bytes, std::size_t count) {
  return os::FileReadAt(file, offset, bytes, count);
}
bool FileTakeSnapshot(FileHandle* file, std::size_t size, FileSnapshot& snapshot) {
  return os::FileTakeSnapshot(file, size, snapshot);
}
bool FileStatusOf(FileHandle* file, FileStatus& status) { return os::FileStatusOf(file, status); }
bool PathStatus(const std::string& path, FileStatus& status) { return os::PathStatus(path, status); }
bool RegularFileAt(const std::string& path, FileStatus& status) { return os::RegularFileAt(path, status); }
bool FileCopyPermissions(const std::string& like, FileHandle* file) { return os::FileCopyPermissions(like, file); }
// Files are matched by device and inode, so the status must come from a call that fills both;
// RegularFileAt leaves them 0 on Windows.
bool FileOpenInThisProcess(const FileStatus& file) { return os::FileOpenInThisProcess(file); }
bool FileFlush(FileHandle* file) { return os::FileFlush(file); }
// The handle is deleted even when the result is false, so a failed close cannot be retried.
bool FileClose(FileHandle* file) { return os::FileClose(file); }
bool FileReplace(const std::string& from, const std::string& to) { return os::FileReplace(from, to); }
std::optional<std::string> FileReplaceTarget(const std::string& path) { return os::FileReplaceTarget(path); }
bool FileRemove(const std::string& path) { return os::FileRemove(path); }
bool FileNotFound(const std::string& path) { return os::FileNotFound(path); }

}  // namespace platform
