// The file operations on a POSIX system, over the C library's streams. A Windows-style path works
// here as well: a backslash is taken as a directory separator.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/file_handle.h"
#include "platform/file_ops_os.h"

namespace platform {

namespace os {
namespace {

std::string NativePath(const std::string& path) {
  std::string converted = path;
  std::replace(converted.begin(), converted.end(), '\\', '/');
  return converted;
}

int OpenFlags(FileMode mode) {
  switch (mode) {
    case FileMode::Read: return O_RDONLY;
    case FileMode::ReadOwnName: return O_RDONLY | O_NOFOLLOW;
    case FileMode::ReadWrite: return O_RDWR;
    // O_EXCL also refuses a symbolic link at the name, dangling or not.
    case FileMode::CreateNew: return O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
  }
  return O_RDONLY;
}

const char* ModeString(FileMode mode) {
  switch (mode) {
    case FileMode::Read:
    case FileMode::ReadOwnName: return "rb";
    case FileMode::ReadWrite: return "r+b";
    case FileMode::CreateNew: return "wb";
  }
  return "rb";
}

// The change time counts any change of the contents, the size or the attributes, by any program.
FileStatus StatusFrom(const struct stat& s) {
  return {static_cast<std::uint64_t>(s.st_dev), static_cast<std::uint64_t>(s.st_ino),
          static_cast<std::uint64_t>(s.st_size),
          static_cast<std::int64_t>(s.st_ctim.tv_sec) * 1'000'000'000 + s.st_ctim.tv_nsec};
}

}  // namespace

FileHandle* FileOpen(const std::string& path, FileMode mode) {
  if (HasNul(path)) return nullptr;
  // Non-blocking, so that a FIFO at the name cannot hold the open; it is refused just below.
  const int fd = open(NativePath(path).c_str(), OpenFlags(mode) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat status;
  // Of the flags a file's status can change, the open set none but O_NONBLOCK.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 || fcntl(fd, F_SETFL, 0) != 0) {
    close(fd);
    return nullptr;
  }
  std::FILE* stream = fdopen(fd, ModeString(mode));
  if (stream == nullptr) {
    close(fd);
    return nullptr;
  }
  return RegisterOpenFile(stream);
}

bool FileStatusOf(FileHandle* file, FileStatus& status) {
  struct stat s;
  if (fstat(fileno(file->stream), &s) != 0 || s.st_size < 0) return false;
  status = StatusFrom(s);
  return true;
}

bool PathStatus(const std::string& path, FileStatus& status) {
  struct stat s;
  if (HasNul(path) || stat(NativePath(path).c_str(), &s) != 0 || s.st_size < 0) return false;
  status = StatusFrom(s);
  return true;
}

bool RegularFileAt(const std::string& path, FileStatus& status) {
  struct stat s;
  if (HasNul(path) || lstat(NativePath(path).c_str(), &s) != 0 || !S_ISREG(s.st_mode) || s.st_size < 0) return false;
  status = StatusFrom(s);
  return true;
}

bool FileCopyPermissions(const std::string& like, FileHandle* file) {
  struct stat s;
  if (HasNul(like) || stat(NativePath(like).c_str(), &s) != 0) return false;
  return fchmod(fileno(file->stream), s.st_mode & 07777) == 0;
}

bool FileReplace(const std::string& from, const std::string& to) {
  if (HasNul(from) || HasNul(to)) return false;
  return std::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
}

std::optional<std::string> FileReplaceTarget(const std::string& path) {
  if (HasNul(path)) return std::nullopt;
  const std::string native = NativePath(path);
  struct stat status;
  if (lstat(native.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
  char target[PATH_MAX];
  if (realpath(native.c_str(), target) == nullptr) return std::nullopt;
  return std::string(target);
}

bool FileRemove(const std::string& path) { return !HasNul(path) && std::remove(NativePath(path).c_str()) == 0; }

bool FileNotFound(const std::string& path) {
  if (HasNul(path)) return false;
  struct stat status;
  // A dangling link is something at the name, not nothing.
  if (lstat(NativePath(path).c_str(), &status) == 0) return false;
  return errno == ENOENT || errno == ENOTDIR;
}

}  // namespace os
}  // namespace platform
