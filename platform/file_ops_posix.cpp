// The file operations on a POSIX system, over the C library's streams. A Windows-style path works
// here as well: a backslash is taken as a directory separator.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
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
    case FileMode::ReadWrite: return O_RDWR;
    // O_EXCL also refuses a symbolic link at the name, dangling or not.
    case FileMode::CreateNew: return O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
  }
  return O_RDONLY;
}

const char* ModeString(FileMode mode) {
  switch (mode) {
    case FileMode::Read: return "rb";
    case FileMode::ReadWrite: return "r+b";
    case FileMode::CreateNew: return "wb";
  }
  return "rb";
}

// A file cut short by another program while it is mapped: a read of a page past its new end
// raises a bus error, which would end the process in the middle of a command. The page is
// replaced by one of zeros instead and the read goes on; the command then finds the file's size
// changed when it closes and writes nothing. Any other bus error keeps its usual end.
void OnBusError(int signal, siginfo_t* info, void*) {
  if (info->si_code == BUS_ADRERR) {
    // The size is read once by the C library at start-up, so asking for it here takes no lock.
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    void* page = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(info->si_addr) & ~(pageSize - 1));
    if (mmap(page, pageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
      return;
    }
  }
  struct sigaction usual {};
  usual.sa_handler = SIG_DFL;
  sigaction(signal, &usual, nullptr);
}

void CatchBusErrorsOfMappedFiles() {
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGBUS, &action, nullptr);
}

}  // namespace

FileHandle* FileOpen(const std::string& path, FileMode mode) {
  // Non-blocking, so that a FIFO at the name cannot hold the open; it is refused just below.
  const int fd = open(NativePath(path).c_str(), OpenFlags(mode) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat status;
  // Of the flags a file's status can change, the open set none but O_NONBLOCK.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
    close(fd);
    return nullptr;
  }
  std::FILE* stream = fdopen(fd, ModeString(mode));
  if (stream == nullptr) {
    close(fd);
    return nullptr;
  }
  return new FileHandle{stream};
}

bool FileSize(FileHandle* file, std::uint64_t& size) {
  struct stat status;
  if (fstat(fileno(file->stream), &status) != 0 || status.st_size < 0) return false;
  size = static_cast<std::uint64_t>(status.st_size);
  return true;
}

bool FileMap(FileHandle* file, std::size_t size, FileView& view) {
  view = {};
  if (size == 0) return false;
  // Writable but private: the changes stay in this process, and the file gets them through
  // FileWriteAt, so that a failed write is reported like any other.
  void* bytes = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, fileno(file->stream), 0);
  if (bytes == MAP_FAILED) return false;
  CatchBusErrorsOfMappedFiles();
  view = {static_cast<unsigned char*>(bytes), size};
  return true;
}

bool FileUnmap(FileView& view) {
  const bool unmapped = view.bytes == nullptr || munmap(view.bytes, view.size) == 0;
  view = {};
  return unmapped;
}

bool FileReplace(const std::string& from, const std::string& to) {
  return std::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
}

std::optional<std::string> FileReplaceTarget(const std::string& path) {
  const std::string native = NativePath(path);
  struct stat status;
  if (lstat(native.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
  char target[PATH_MAX];
  if (realpath(native.c_str(), target) == nullptr) return std::nullopt;
  return std::string(target);
}

bool FileRemove(const std::string& path) { return std::remove(NativePath(path).c_str()) == 0; }

bool FileNotFound(const std::string& path) {
  struct stat status;
  // A dangling link is something at the name, not nothing.
  if (lstat(NativePath(path).c_str(), &status) == 0) return false;
  return errno == ENOENT || errno == ENOTDIR;
}

}  // namespace os
}  // namespace platform
