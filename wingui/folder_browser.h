#pragma once
#include <windows.h>

#include <optional>
#include <string>

namespace wingui {

// The shell's folder browser with no owner window and the desktop as its root, so the rest of
// the program stays usable while it is open. The chosen folder's file-system path; nullopt when
// the user cancels or the chosen item has no such path.
std::optional<std::string> BrowseForFolder(const char* title, UINT flags);

}  // namespace wingui
