// The file operations on a POSIX system, over the C library's streams. A Windows-style path works
// here as well: a backslash is taken as a directory separator.
#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>

#include "platform/file_ops_os.h"

namespace platform {

struct FileHandle {
  std::FILE* stream;
};

namespace os {
namespace {

std::string NativePath(const std::string& path) {
  std::string converted = path;
  std::replace(converted.begin(), converted.end(), '\\', '/');
  return converted;
}

const char* ModeString(FileMode mode) {
  switch (mode) {
    case FileMode::Read: return "rb";
    case FileMode::ReadWrite: return "r+b";
    case FileMode::CreateWrite: return "wb";
  }
  return "rb";
}

}  // namespace

FileHandle* FileOpen(const std::string& path, FileMode mode) {
  std::FILE* stream = std::fopen(NativePath(path).c_str(), ModeString(mode));
  if (stream == nullptr) return nullptr;
  return new FileHandle{stream};
}

bool FileReadAll(FileHandle* file, std::vector<unsigned char>& contents) {
  if (std::fseek(file->stream, 0, SEEK_SET) != 0) return false;
  // Read to the end rather than trust the end's position: a folder opened as a file reports one
  // that is no size at all, and holds nothing to read.
  contents.clear();
  unsigned char chunk[1 << 16];
  while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, file->stream)) {
    contents.insert(contents.end(), chunk, chunk + got);
  }
  if (std::ferror(file->stream)) return false;
  // A following write on an update stream must not follow a read without a positioning call.
  return std::fseek(file->stream, 0, SEEK_SET) == 0;
}

bool FileWriteAt(FileHandle* file, std::size_t offset, const unsigned char* bytes, std::size_t count) {
  if (offset > static_cast<std::size_t>(std::numeric_limits<long>::max())) return false;
  if (std::fseek(file->stream, static_cast<long>(offset), SEEK_SET) != 0) return false;
  return std::fwrite(bytes, 1, count, file->stream) == count;
}

bool FileSize(FileHandle* file, std::size_t& size) {
  struct stat status;
  if (fstat(fileno(file->stream), &status) != 0 || status.st_size < 0) return false;
  size = static_cast<std::size_t>(status.st_size);
  return true;
}

bool FileReadAt(FileHandle* file, std::size_t offset, unsigned char* bytes, std::size_t count) {
  if (offset > static_cast<std::size_t>(std::numeric_limits<long>::max())) return false;
  if (std::fseek(file->stream, static_cast<long>(offset), SEEK_SET) != 0) return false;
  return std::fread(bytes, 1, count, file->stream) == count;
}

bool FileMap(FileHandle* file, std::size_t size, FileView& view) {
  view = {};
  if (size == 0) return false;
  // Writable but private: the changes stay in this process, and the file gets them through
  // FileWriteAt, so that a failed write is reported like any other.
  void* bytes = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, fileno(file->stream), 0);
  if (bytes == MAP_FAILED) return false;
  view = {static_cast<unsigned char*>(bytes), size};
  return true;
}

bool FileUnmap(FileView& view) {
  const bool unmapped = view.bytes == nullptr || munmap(view.bytes, view.size) == 0;
  view = {};
  return unmapped;
}

bool FileFlush(FileHandle* file) { return std::fflush(file->stream) == 0; }

bool FileClose(FileHandle* file) {
  bool closed = std::fclose(file->stream) == 0;
  delete file;
  return closed;
}

bool FileReplace(const std::string& from, const std::string& to) {
  return std::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
}

bool FileRemove(const std::string& path) { return std::remove(NativePath(path).c_str()) == 0; }

bool FileNotFound(const std::string& path) {
  struct stat status;
  if (stat(NativePath(path).c_str(), &status) == 0) return false;
  return errno == ENOENT || errno == ENOTDIR;
}

}  // namespace os
}  // namespace platform
