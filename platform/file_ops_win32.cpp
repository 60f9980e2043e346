// The file operations on Windows, over the C library's streams on handles opened by the system;
// paths are taken as given.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "platform/file_handle.h"
#include "platform/file_ops_os.h"

namespace platform {

namespace os {
namespace {

struct OpenWay {
  DWORD access;
  DWORD disposition;
  DWORD flags;
  int crtFlags;
  const char* mode;
};

OpenWay WayOf(FileMode mode) {
  switch (mode) {
    case FileMode::Read: return {GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, _O_RDONLY, "rb"};
    // The link itself is opened, and refused below.
    case FileMode::ReadOwnName: return {GENERIC_READ, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, _O_RDONLY, "rb"};
    case FileMode::ReadWrite: return {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, _O_RDWR, "r+b"};
    // CREATE_NEW fails on any existing name, a symbolic link included.
    case FileMode::CreateNew: return {GENERIC_WRITE, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, _O_WRONLY, "wb"};
  }
  return {GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, _O_RDONLY, "rb"};
}

// Which file a handle is on: the volume and the file's index on it, its size and the time it was
// last written (a file open here is shared for reading only, so nobody else writes it meanwhile).
bool StatusOfHandle(HANDLE handle, FileStatus& status) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info)) return false;
  status.device = info.dwVolumeSerialNumber;
  status.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  status.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  status.changed = static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                             info.ftLastWriteTime.dwLowDateTime);
  return true;
}

HANDLE OsHandle(FileHandle* file) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file->stream))); }

}  // namespace

FileHandle* FileOpen(const std::string& path, FileMode mode) {
  if (HasNul(path)) return nullptr;
  const OpenWay way = WayOf(mode);
  // Others may read the file while it is open, but not change it under the command.
  HANDLE handle = CreateFileA(path.c_str(), way.access, FILE_SHARE_READ, nullptr, way.disposition, way.flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION info;
  const bool link = mode == FileMode::ReadOwnName &&
                    (!GetFileInformationByHandle(handle, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0);
  if (GetFileType(handle) != FILE_TYPE_DISK || link) {  // a pipe or a device: no file of ours
    CloseHandle(handle);
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), way.crtFlags | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE* stream = _fdopen(fd, way.mode);
  if (stream == nullptr) {
    _close(fd);  // closes the handle as well
    return nullptr;
  }
  return RegisterOpenFile(stream);
}

bool FileStatusOf(FileHandle* file, FileStatus& status) {
  const HANDLE os = OsHandle(file);
  return os != INVALID_HANDLE_VALUE && StatusOfHandle(os, status);
}

bool PathStatus(const std::string& path, FileStatus& status) {
  if (HasNul(path)) return false;
  // No access asked for, so that a file others hold open can still be told.
  HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool told = StatusOfHandle(handle, status);
  CloseHandle(handle);
  return told;
}

bool RegularFileAt(const std::string& path, FileStatus& status) {
  if (HasNul(path)) return false;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) != 0) {
    return false;
  }
  status = {};
  status.size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  status.changed = static_cast<std::int64_t>((std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
                                             data.ftLastWriteTime.dwLowDateTime);
  return true;
}

bool FileCopyPermissions(const std::string&, FileHandle*) { return true; }

bool FileReplace(const std::string& from, const std::string& to) {
  if (HasNul(from) || HasNul(to)) return false;
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

std::optional<std::string> FileReplaceTarget(const std::string& path) {
  if (HasNul(path)) return std::nullopt;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return path;
  HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  char target[MAX_PATH + 8];
  const DWORD length = GetFinalPathNameByHandleA(handle, target, sizeof target, FILE_NAME_NORMALIZED);
  CloseHandle(handle);
  if (length == 0 || length >= sizeof target) return std::nullopt;
  std::string resolved(target, length);
  if (resolved.rfind("\\\\?\\", 0) == 0) resolved.erase(0, 4);
  return resolved;
}

bool FileRemove(const std::string& path) { return !HasNul(path) && std::remove(path.c_str()) == 0; }

bool FileNotFound(const std::string& path) {
  if (HasNul(path)) return false;
  if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace os
}  // namespace platform
