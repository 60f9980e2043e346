#pragma once
#include <windows.h>

#include <optional>
#include <string>

namespace wingui {

// The shell's folder browser with no owner window and the desktop as its root, so the rest of
// the program stays usable while it is open. It opens centred over `centreOver` (none: where the
// shell puts it) with `startFolder` selected when that names an existing folder (else as the
// shell opens it). The chosen folder's file-system path; nullopt when the user cancels or the
// chosen item has no such path.
std::optional<std::string> BrowseForFolder(const char* title, UINT flags, HWND centreOver,
                                           const std::string& startFolder);

// The full path of the folder a text names, relative ones taken from the working directory;
// nullopt when it names no existing folder (a file, nothing, an empty text).
std::optional<std::string> ExistingFolder(const std::string& path);

}  // namespace wingui
