/*
 * Runs the shell's folder picker and converts the item list it returns into a path string.
 */
#include "wingui/folder_browser.h"

#include <shlobj.h>

namespace wingui {

std::optional<std::string> BrowseForFolder(const char* title, UINT flags) {
  BROWSEINFOA info{};
  info.hwndOwner = nullptr;
  info.pidlRoot = nullptr;
  info.pszDisplayName = nullptr;
  info.lpszTitle = title;
  info.ulFlags = flags;
  info.lpfn = nullptr;
  info.lParam = 0;
  PIDLIST_ABSOLUTE item = ::SHBrowseForFolderA(&info);
  if (item == nullptr) return std::nullopt;

  char path[1000] = {};
  // Kept in a flag so that the item list, ours to free, is released before either return.
  const bool havePath = ::SHGetPathFromIDListA(item, path) != FALSE;
  ::CoTaskMemFree(item);
  if (!havePath) return std::nullopt;
  return std::string(path);
}

}  // namespace wingui
