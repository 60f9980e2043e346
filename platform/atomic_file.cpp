#include "platform/atomic_file.h"

#include "platform/file_ops.h"
#include "platform/process_id.h"

namespace platform {

// Beside the file it replaces, so that the replacement stays on one file system, and named after
// this process, so that two processes writing the same file at once never share one.
std::string TemporaryFileName(const std::string& target) {
  return target + "." + std::to_string(CurrentProcessId()) + ".tmp";
}

bool WriteFileAtomically(const std::string& path, std::string_view contents) {
  // A link at the name stays a link: its target is what gets replaced.
  const std::optional<std::string> target = FileReplaceTarget(path);
  if (!target) return false;
  const std::string temporary = TemporaryFileName(*target);
  // Whatever is at the name already, a link or another's file, is neither followed nor replaced.
  FileHandle* file = FileOpen(temporary, FileMode::CreateNew);
  if (file == nullptr) return false;
  bool written = contents.empty() ||
                 FileWriteAt(file, 0, reinterpret_cast<const unsigned char*>(contents.data()), contents.size());
  written = written && FileFlush(file);
  written = FileClose(file) && written;
  if (written && FileReplace(temporary, *target)) return true;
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
