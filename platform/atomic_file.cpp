#include "platform/atomic_file.h"

#include "platform/file_ops.h"
#include "platform/process_id.h"

namespace platform {

// Beside the file it replaces, so that the replacement stays on one file system, and named after
// this process, so that two processes writing the same file at once never share one.
std::string TemporaryFileName(const std::string& target) {
  return target + "." + std::to_string(CurrentProcessId()) + ".tmp";
}

namespace {

// Whether a link's target is a file that must not be replaced through it: one a command works on.
bool Forbidden(const std::string& target, std::span<const std::string> neverReplace) {
  FileStatus existing;
  if (!PathStatus(target, existing)) return false;  // nothing there yet, or nothing to tell
  if (FileOpenInThisProcess(existing)) return true;
  for (const std::string& name : neverReplace) {
    FileStatus other;
    if (PathStatus(name, other) && other.SameFile(existing)) return true;
  }
  return false;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view contents, const ReplaceOptions& options) {
  // A link at the name stays a link: its target is what gets replaced.
  const std::optional<std::string> target = options.notThroughLink ? path : FileReplaceTarget(path);
  if (!target || (*target != path && Forbidden(*target, options.neverReplace))) return false;
  const std::string temporary = TemporaryFileName(*target);
  // Whatever is at the name already, a link or another's file, is neither followed nor replaced.
  FileHandle* file = FileOpen(temporary, FileMode::CreateNew);
  if (file == nullptr) return false;
  bool written = !options.keepPermissions || FileCopyPermissions(*target, file);
  written = written && (contents.empty() ||
                        FileWriteAt(file, 0, reinterpret_cast<const unsigned char*>(contents.data()), contents.size()));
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
