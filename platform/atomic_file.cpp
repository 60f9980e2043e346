#include "platform/atomic_file.h"

#include "platform/file_ops.h"

namespace platform {

bool WriteFileAtomically(const std::string& path, std::string_view contents) {
  const std::string temporary = path + ".tmp";
  FileHandle* file = FileOpen(temporary, FileMode::CreateWrite);
  if (file == nullptr) return false;
  bool written = contents.empty() ||
                 FileWriteAt(file, 0, reinterpret_cast<const unsigned char*>(contents.data()), contents.size());
  written = written && FileFlush(file);
  written = FileClose(file) && written;
  if (written && FileReplace(temporary, path)) return true;
  FileRemove(temporary);
  return false;
}

bool FileReadable(const std::string& path) {
  FileHandle* file = FileOpen(path, FileMode::Read);
  if (file == nullptr) return false;
  FileClose(file);
  return true;
}

}  // namespace platform
