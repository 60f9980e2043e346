// The file operations on a POSIX system, over file descriptors. A Windows-style path works here as
// well: a backslash is taken as a directory separator.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/file_ops_os.h"

namespace platform {

// An open file: its descriptor, and the byte this process holds a lock on.
struct FileHandle {
  int fd;
  std::optional<std::uint64_t> lockedByte;
};

const char* const kLineBreak = "\n";
const bool kReplacesFileHeldOpen = true;

std::string PathAsShown(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

namespace os {
namespace {

std::string NativePath(const std::string& path) {
  std::string converted = path;
  std::replace(converted.begin(), converted.end(), '\\', '/');
  return converted;
}

// The folder that holds `path`, as a name the system can open.
std::string FolderOf(const std::string& path) {
  const std::string native = NativePath(path);
  const std::size_t slash = native.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : native.substr(0, slash);
}

FileResult FromErrno(int error) {
  const auto code = static_cast<std::uint32_t>(error);
  switch (error) {
    case ENOENT:
    case ENOTDIR: return Failed(FileError::NotFound, code);
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return Failed(FileError::Denied, code);
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return Failed(FileError::NoSpace, code);
    case EEXIST:
    case ELOOP:
    case EISDIR: return Failed(FileError::Refused, code);
    default: return Failed(FileError::Other, code);
  }
}

FileResult LastError() { return FromErrno(errno); }

// A path as the system takes it, a backslash a directory separator, in room of its own rather
// than on the heap: a removal that a destructor makes allocates nothing. A path with a NUL byte is
// refused, and one longer than the system takes as the system refuses it.
class SystemPath {
 public:
  explicit SystemPath(const std::string& path) {
    path_[0] = '\0';
    if (HasNul(path)) {
      refusal_ = Failed(FileError::Refused);
    } else if (path.size() >= sizeof path_) {
      refusal_ = FromErrno(ENAMETOOLONG);
    } else {
      *std::replace_copy(path.begin(), path.end(), path_, '\\', '/') = '\0';
    }
  }
  SystemPath(const SystemPath&) = delete;
  SystemPath& operator=(const SystemPath&) = delete;

  bool Usable() const { return static_cast<bool>(refusal_); }
  const FileResult& Refusal() const { return refusal_; }
  const char* c_str() const { return path_; }

 private:
  char path_[PATH_MAX];
  FileResult refusal_;
};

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

// The change time counts any change of the contents, the size or the attributes, by any program.
FileStatus StatusFrom(const struct stat& s) {
  return {static_cast<std::uint64_t>(s.st_dev), static_cast<std::uint64_t>(s.st_ino),
          static_cast<std::uint64_t>(s.st_size),
          static_cast<std::int64_t>(s.st_ctim.tv_sec) * 1'000'000'000 + s.st_ctim.tv_nsec};
}

// Open file description locks: owned by the open file, not the process, so that two handles of
// one process exclude each other too, and seen by the record locks Wine's server takes for
// Windows programs (which flock's are not).
struct flock ByteLockOf(short type, std::uint64_t offset) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(offset);
  lock.l_len = 1;
  return lock;
}

FileResult FromLockErrno(int error) {
  if (error == EAGAIN || error == EACCES) return Failed(FileError::Locked, static_cast<std::uint32_t>(error));
  if (error == EINVAL || error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS) {
    return Failed(FileError::Unsupported, static_cast<std::uint32_t>(error));
  }
  return FromErrno(error);
}

}  // namespace

FileHandle* OpenSystemFile(const std::string& path, FileMode mode, FileResult& outcome) {
  const SystemPath native(path);
  if (!native.Usable()) {
    outcome = native.Refusal();
    return nullptr;
  }
  // Non-blocking, so that a FIFO at the name cannot hold the open; it is refused just below.
  const int fd = open(native.c_str(), OpenFlags(mode) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    outcome = LastError();
    return nullptr;
  }
  struct stat status;
  // Of the flags a file's status can change, the open set none but O_NONBLOCK.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 || fcntl(fd, F_SETFL, 0) != 0) {
    outcome = Failed(FileError::Refused);
    close(fd);
    return nullptr;
  }
  return new FileHandle{fd, std::nullopt};
}

FileResult ReadUpTo(FileHandle* file, std::uint64_t offset, unsigned char* bytes, std::size_t count, std::size_t& got) {
  got = 0;
  while (got < count) {
    const std::size_t piece = std::min<std::size_t>(count - got, std::size_t{1} << 30);
    const ssize_t n = pread(file->fd, bytes + got, piece, static_cast<off_t>(offset + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return {};
}

FileResult FileWriteAt(FileHandle* file, std::uint64_t offset, const unsigned char* bytes, std::size_t count) {
  std::size_t written = 0;
  while (written < count) {
    const std::size_t piece = std::min<std::size_t>(count - written, std::size_t{1} << 30);
    const ssize_t n = pwrite(file->fd, bytes + written, piece, static_cast<off_t>(offset + written));
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (n == 0) return Failed(FileError::NoSpace);
    written += static_cast<std::size_t>(n);
  }
  return {};
}

FileResult FileStatusOf(FileHandle* file, FileStatus& status) {
  struct stat s;
  if (fstat(file->fd, &s) != 0) return LastError();
  if (s.st_size < 0) return Failed(FileError::Other);
  status = StatusFrom(s);
  return {};
}

FileResult PathStatus(const std::string& path, FileStatus& status) {
  struct stat s;
  const SystemPath native(path);
  if (!native.Usable()) return native.Refusal();
  if (stat(native.c_str(), &s) != 0) return LastError();
  if (s.st_size < 0) return Failed(FileError::Other);
  status = StatusFrom(s);
  return {};
}

FileResult RegularFileAt(const std::string& path, FileStatus& status) {
  struct stat s;
  const SystemPath native(path);
  if (!native.Usable()) return native.Refusal();
  if (lstat(native.c_str(), &s) != 0) return LastError();
  if (!S_ISREG(s.st_mode) || s.st_size < 0) return Failed(FileError::Refused);
  status = StatusFrom(s);
  return {};
}

FileResult FileCopyOwnership(const std::string& like, FileHandle* file) {
  struct stat s;
  const SystemPath native(like);
  if (!native.Usable()) return native.Refusal();
  if (stat(native.c_str(), &s) != 0) return LastError();
  // Owner and group first, as far as this process may give them (only the superuser gives a file
  // away; its owner may give it any group it belongs to): a change of owner clears the set-user-ID
  // bits that the permissions then put back. What cannot be given is kept as the creation made it.
  if (fchown(file->fd, s.st_uid, s.st_gid) != 0) (void)fchown(file->fd, static_cast<uid_t>(-1), s.st_gid);
  if (fchmod(file->fd, s.st_mode & 07777) != 0) return LastError();
  return {};
}

FileResult FileSync(FileHandle* file, SyncScope scope) {
  // fdatasync: the data and what is needed to read it back (its size), not the permission bits or
  // owner, nor the times, which may wait.
  const auto sync = scope == SyncScope::Data ? fdatasync : fsync;
  while (sync(file->fd) != 0) {
    if (errno != EINTR) return LastError();
  }
  return {};
}

// Linux alone can start a file's writeback without waiting for it. A failure here is the disk's,
// which the sync that follows meets and tells.
void FileStartWriteback(FileHandle* file) {
#ifdef SYNC_FILE_RANGE_WRITE
  sync_file_range(file->fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
  (void)file;
#endif
}

FileResult FolderSync(const std::string& path) {
  if (HasNul(path)) return Failed(FileError::Refused);
  const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return LastError();
  FileResult result;
  while (fsync(fd) != 0) {
    if (errno == EINTR) continue;
    // Some file systems cannot sync a folder: their names are as safe as they can be made.
    if (errno != EINVAL && errno != EROFS) result = LastError();
    break;
  }
  close(fd);
  return result;
}

FileResult FileLockByte(FileHandle* file, std::uint64_t offset, platform::ByteLock kind) {
  struct flock lock = ByteLockOf(kind == platform::ByteLock::Shared ? F_RDLCK : F_WRLCK, offset);
  while (fcntl(file->fd, F_OFD_SETLK, &lock) != 0) {
    if (errno != EINTR) return FromLockErrno(errno);
  }
  file->lockedByte = offset;
  return {};
}

// A shared lock taken, which a writer's keeps out, then a look for readers' locks. Taken rather
// than only looked for: a file system that grants every lock but remembers them (some user-space
// ones) shows a writer's lock to a look, and lets the taking through all the same.
FileResult ByteLockedElsewhere(const std::string& path, std::uint64_t offset, bool* sharedOnly) {
  const SystemPath native(path);
  if (!native.Usable()) return native.Refusal();
  const int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return LastError();
  struct flock shared = ByteLockOf(F_RDLCK, offset);
  struct flock look = ByteLockOf(F_WRLCK, offset);
  FileResult result;
  if (fcntl(fd, F_OFD_SETLK, &shared) != 0) {
    result = FromLockErrno(errno);
    if (result.error == FileError::Locked && sharedOnly != nullptr) *sharedOnly = false;
  } else if (fcntl(fd, F_OFD_GETLK, &look) != 0) {
    result = FromLockErrno(errno);
  } else if (look.l_type == F_RDLCK) {
    // Readers alone. A writer's lock found beside the one just granted keeps nobody out.
    if (sharedOnly != nullptr) *sharedOnly = true;
    result = Failed(FileError::Locked);
  }
  close(fd);  // and the shared lock with it
  return result;
}

// The byte lock goes with the last descriptor of the open file, which this is.
FileResult CloseSystemFile(FileHandle* file) {
  const FileResult result = close(file->fd) == 0 ? FileResult{} : LastError();
  delete file;
  return result;
}

// A file held open is replaced as any other: the open file goes on without a name.
FileResult FileReplace(const std::string& from, const std::string& to) {
  const SystemPath nativeFrom(from), nativeTo(to);
  if (!nativeFrom.Usable()) return nativeFrom.Refusal();
  if (!nativeTo.Usable()) return nativeTo.Refusal();
  if (std::rename(nativeFrom.c_str(), nativeTo.c_str()) != 0) return LastError();
  return {};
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

FileResult FileRemove(const std::string& path) {
  const SystemPath native(path);
  if (!native.Usable()) return native.Refusal();
  if (unlink(native.c_str()) != 0) return LastError();
  return {};
}

bool FileNotFound(const std::string& path) {
  const SystemPath native(path);
  if (!native.Usable()) return false;
  struct stat status;
  // A dangling link is something at the name, not nothing.
  if (lstat(native.c_str(), &status) == 0) return false;
  return errno == ENOENT || errno == ENOTDIR;
}

FileResult NamesBeside(const std::string& path, std::vector<std::string>& names) {
  names.clear();
  if (HasNul(path)) return Failed(FileError::Refused);
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(FolderOf(path).c_str()), closedir);
  if (!folder) return LastError();
  errno = 0;
  while (const dirent* entry = readdir(folder.get())) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  return errno == 0 ? FileResult{} : LastError();
}

}  // namespace os
}  // namespace platform
