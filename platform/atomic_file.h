#pragma once
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Writes `contents` to a new temporary file beside `path` (beside a link's target, when `path` is
// a symbolic link) and then puts it in place of that file, so that a failure at any step leaves
// the previous file exactly as it was. False on any failure; no temporary file is left behind.
// The temporary file's name, TemporaryFileName, is this process's own.
//
// A link is never followed to a file this process holds open or to one of `neverReplace`: false,
// with nothing written. (A hard link needs no such care: the replace changes only its own name.)
struct ReplaceOptions {
  std::span<const std::string> neverReplace{};
  bool notThroughLink = false;    // a link at the name is replaced itself, never followed
  bool keepPermissions = false;   // the new file takes the permission bits of the one it replaces
};
bool WriteFileAtomically(const std::string& path, std::string_view contents, const ReplaceOptions& options = {});
std::string TemporaryFileName(const std::string& target);

// True when the file can be opened for reading.
bool FileReadable(const std::string& path);

}  // namespace platform
