#include "platform/file_ops.h"

#include "platform/file_ops_os.h"

namespace platform {

FileHandle* FileOpen(const std::string& path, FileMode mode) { return os::FileOpen(path, mode); }
bool FileReadAll(FileHandle* file, std::vector<unsigned char>& contents, std::size_t limit) {
  return os::FileReadAll(file, contents, limit);
}
bool FileWriteAt(FileHandle* file, std::size_t offset, const unsigned char* bytes, std::size_t count) {
  return os::FileWriteAt(file, offset, bytes, count);
}
bool FileSize(FileHandle* file, std::uint64_t& size) { return os::FileSize(file, size); }
bool FileReadAt(FileHandle* file, std::size_t offset, unsigned char* bytes, std::size_t count) {
  return os::FileReadAt(file, offset, bytes, count);
}
bool FileMap(FileHandle* file, std::size_t size, FileView& view) { return os::FileMap(file, size, view); }
bool FileUnmap(FileView& view) { return os::FileUnmap(view); }
bool FileFlush(FileHandle* file) { return os::FileFlush(file); }
bool FileClose(FileHandle* file) { return os::FileClose(file); }
bool FileReplace(const std::string& from, const std::string& to) { return os::FileReplace(from, to); }
std::optional<std::string> FileReplaceTarget(const std::string& path) { return os::FileReplaceTarget(path); }
bool FileRemove(const std::string& path) { return os::FileRemove(path); }
bool FileNotFound(const std::string& path) { return os::FileNotFound(path); }

}  // namespace platform
