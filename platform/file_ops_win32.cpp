// The file operations on Windows, over the C library's streams; paths are taken as given.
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
