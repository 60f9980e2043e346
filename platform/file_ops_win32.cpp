// The file operations on Windows, over the C library's streams; paths are taken as given.
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <limits>

#include "platform/file_ops_os.h"

namespace platform {

struct FileHandle {
  std::FILE* stream;
};

namespace os {
namespace {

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
  std::FILE* stream = std::fopen(path.c_str(), ModeString(mode));
  if (stream == nullptr) return nullptr;
  return new FileHandle{stream};
}

bool FileReadAll(FileHandle* file, std::vector<unsigned char>& contents) {
  if (std::fseek(file->stream, 0, SEEK_END) != 0) return false;
  long size = std::ftell(file->stream);
  if (size < 0 || std::fseek(file->stream, 0, SEEK_SET) != 0) return false;
  contents.resize(static_cast<std::size_t>(size));
  std::size_t got = size == 0 ? 0 : std::fread(contents.data(), 1, contents.size(), file->stream);
  if (got != contents.size()) return false;
  // A following write on an update stream must not follow a read without a positioning call.
  return std::fseek(file->stream, 0, SEEK_SET) == 0;
}

bool FileWriteAt(FileHandle* file, std::size_t offset, const unsigned char* bytes, std::size_t count) {
  if (offset > static_cast<std::size_t>(std::numeric_limits<long>::max())) return false;
  if (std::fseek(file->stream, static_cast<long>(offset), SEEK_SET) != 0) return false;
  return std::fwrite(bytes, 1, count, file->stream) == count;
}

bool FileSize(FileHandle* file, std::size_t& size) {
  LARGE_INTEGER length;
  const HANDLE os = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file->stream)));
  if (os == INVALID_HANDLE_VALUE || !GetFileSizeEx(os, &length) || length.QuadPart < 0 ||
      static_cast<unsigned long long>(length.QuadPart) > std::numeric_limits<std::size_t>::max()) {
    return false;
  }
  size = static_cast<std::size_t>(length.QuadPart);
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

bool FileFlush(FileHandle* file) { return std::fflush(file->stream) == 0; }

bool FileClose(FileHandle* file) {
  bool closed = std::fclose(file->stream) == 0;
  delete file;
  return closed;
}

bool FileReplace(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool FileRemove(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool FileNotFound(const std::string& path) {
  if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace os
}  // namespace platform
