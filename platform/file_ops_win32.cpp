// The file operations on Windows, over the C library's streams on handles opened by the system;
// paths are taken as given.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/file_handle.h"
#include "platform/file_ops_os.h"

namespace platform {

namespace os {
namespace {

struct OpenWay {
  DWORD access;
  DWORD disposition;
  int crtFlags;
  const char* mode;
};

OpenWay WayOf(FileMode mode) {
  switch (mode) {
    case FileMode::Read: return {GENERIC_READ, OPEN_EXISTING, _O_RDONLY, "rb"};
    case FileMode::ReadWrite: return {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, _O_RDWR, "r+b"};
    // CREATE_NEW fails on any existing name, a symbolic link included.
    case FileMode::CreateNew: return {GENERIC_WRITE, CREATE_NEW, _O_WRONLY, "wb"};
  }
  return {GENERIC_READ, OPEN_EXISTING, _O_RDONLY, "rb"};
}

}  // namespace

FileHandle* FileOpen(const std::string& path, FileMode mode) {
  const OpenWay way = WayOf(mode);
  // Others may read the file while it is open, but not change it under the command.
  HANDLE handle = CreateFileA(path.c_str(), way.access, FILE_SHARE_READ, nullptr, way.disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  if (GetFileType(handle) != FILE_TYPE_DISK) {  // a pipe or a device: no file of ours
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
  return new FileHandle{stream};
}

bool FileSize(FileHandle* file, std::uint64_t& size) {
  LARGE_INTEGER length;
  const HANDLE os = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file->stream)));
  if (os == INVALID_HANDLE_VALUE || !GetFileSizeEx(os, &length) || length.QuadPart < 0) return false;
  size = static_cast<std::uint64_t>(length.QuadPart);
  return true;
}

bool FileMap(FileHandle* file, std::size_t size, FileView& view) {
  view = {};
  if (size == 0) return false;
  const HANDLE os = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file->stream)));
  if (os == INVALID_HANDLE_VALUE) return false;
  // Copy-on-write: the changes stay in this process, and the file gets them through FileWriteAt,
  // so that a failed write is reported like any other. The view keeps the mapping object alive.
  const HANDLE mapping = CreateFileMappingA(os, nullptr, PAGE_WRITECOPY, 0, 0, nullptr);
  if (mapping == nullptr) return false;
  void* bytes = MapViewOfFile(mapping, FILE_MAP_COPY, 0, 0, size);
  CloseHandle(mapping);
  if (bytes == nullptr) return false;
  view = {static_cast<unsigned char*>(bytes), size};
  return true;
}

bool FileUnmap(FileView& view) {
  const bool unmapped = view.bytes == nullptr || UnmapViewOfFile(view.bytes) != 0;
  view = {};
  return unmapped;
}

bool FileReplace(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

std::optional<std::string> FileReplaceTarget(const std::string& path) {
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

bool FileRemove(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool FileNotFound(const std::string& path) {
  if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace os
}  // namespace platform
