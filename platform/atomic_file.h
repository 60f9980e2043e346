#pragma once
#include <span>
#include <string>
#include <string_view>

#include "platform/file_ops.h"

namespace platform {

// Writes `contents` to a new temporary file beside `path` (beside a link's target, when `path` is
// a symbolic link), puts it on the disk and then in place of that file, and puts the folder's names
// on the disk: a failure at any step, or a crash or power cut at any moment, leaves the previous
// file or the new one, whole. (The folder's sync is the last step, after the new file stands at the
// name: one that fails is not reported.) No temporary file is left behind; those that killed runs left beside
// the file are removed first (TemporaryFileName).
//
// A link is never followed to a file this process holds open or to one of `neverReplace`: a
// failure, with nothing written. (A hard link needs no such care: the replace changes only its own
// name.)
struct ReplaceOptions {
  std::span<const std::string> neverReplace{};
  bool notThroughLink = false;   // a link at the name is replaced itself, never followed
  bool keepOwnership = false;    // the new file takes the permission bits, owner and group of the one it replaces
  // Every writer of this file holds the writer lock of the data file, which this process holds:
  // any temporary file beside it is a killed run's.
  bool underWriterLock = false;
  // The file is one this process holds open (the data file, under its writer lock), and is meant to
  // be replaced while it is held.
  bool targetHeldOpen = false;
};
FileResult WriteFileAtomically(const std::string& path, std::string_view contents, const ReplaceOptions& options = {});

// The temporary file a replacement of `target` is written to first: beside it, so that the rename
// stays on one file system, and named after this process (its id, marked with the system that gave
// it), so that two processes writing the same file at once never share one and a later run can
// tell whether the process that left one behind is gone.
std::string TemporaryFileName(const std::string& target);
// Removes the temporary files beside `target` that no running process is writing: those of this
// system whose process is gone (or is this one), and with `underWriterLock` every one.
void RemoveStaleTemporaryFiles(const std::string& target, bool underWriterLock);

// True when the file can be opened for reading.
bool FileReadable(const std::string& path);

}  // namespace platform
