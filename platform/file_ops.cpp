#include "platform/file_ops.h"

#include "platform/file_ops_os.h"

namespace platform {

FileHandle* FileOpen(const std::string& path, FileMode mode, FileResult* result) {
  return os::FileOpen(path, mode, result);
}
FileResult FileReadAll(FileHandle* file, std::vector<unsigned char>& contents, std::size_t limit) {
  return os::FileReadAll(file, contents, limit);
}
FileResult FileReadAt(FileHandle* file, std::uint64_t offset, unsigned char* bytes, std::size_t count) {
  return os::FileReadAt(file, offset, bytes, count);
}
FileResult FileWriteAt(FileHandle* file, std::uint64_t offset, const unsigned char* bytes, std::size_t count) {
  return os::FileWriteAt(file, offset, bytes, count);
}
FileResult FileTakeSnapshot(FileHandle* file, std::size_t size, FileSnapshot& snapshot) {
  return os::FileTakeSnapshot(file, size, snapshot);
}
FileResult FileStatusOf(FileHandle* file, FileStatus& status) { return os::FileStatusOf(file, status); }
FileResult PathStatus(const std::string& path, FileStatus& status) { return os::PathStatus(path, status); }
FileResult RegularFileAt(const std::string& path, FileStatus& status) { return os::RegularFileAt(path, status); }
FileResult FileCopyOwnership(const std::string& like, FileHandle* file) { return os::FileCopyOwnership(like, file); }
FileResult FileSync(FileHandle* file, SyncScope scope) { return os::FileSync(file, scope); }
FileResult FolderSync(const std::string& path) { return os::FolderSync(path); }
FileResult FileLockByte(FileHandle* file, std::uint64_t offset, ByteLock kind) {
  return os::FileLockByte(file, offset, kind);
}
FileResult ByteLockedElsewhere(const std::string& path, std::uint64_t offset, bool* sharedOnly) {
  return os::ByteLockedElsewhere(path, offset, sharedOnly);
}
bool FileOpenInThisProcess(const FileStatus& file) { return os::FileOpenInThisProcess(file); }
FileResult FileClose(FileHandle* file) { return os::FileClose(file); }
FileResult FileReplace(const std::string& from, const std::string& to) { return os::FileReplace(from, to); }
std::optional<std::string> FileReplaceTarget(const std::string& path) { return os::FileReplaceTarget(path); }
FileResult FileRemove(const std::string& path) { return os::FileRemove(path); }
bool FileNotFound(const std::string& path) { return os::FileNotFound(path); }
FileResult NamesBeside(const std::string& path, std::vector<std::string>& names) { return os::NamesBeside(path, names); }

}  // namespace platform
