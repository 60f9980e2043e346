#include "wingui/folder_browser.h"

#include <shlobj.h>

#include "wingui/centre_window.h"

namespace wingui {

namespace {

struct BrowserStart {
  HWND centreOver;
  std::optional<std::string> folder;
};

int CALLBACK OnBrowserEvent(HWND browser, UINT message, LPARAM, LPARAM data) noexcept {
  if (message != BFFM_INITIALIZED) return 0;
  const BrowserStart& start = *reinterpret_cast<const BrowserStart*>(data);
  if (start.centreOver != nullptr) CentreOverWindow(browser, start.centreOver);
  if (start.folder) {
    ::SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(start.folder->c_str()));
  }
  return 0;
}

}  // namespace

std::optional<std::string> ExistingFolder(const std::string& path) {
  // The system would read a path with a NUL in it as the part before the NUL.
  if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return std::nullopt;
  const DWORD size = ::GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return std::nullopt;
  std::string full(size, '\0');
  const DWORD length = ::GetFullPathNameA(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return std::nullopt;
  full.resize(length);
  // "C:\Games\" as "C:\Games", a drive's root as it is.
  while (full.size() > 3 && (full.back() == '\\' || full.back() == '/')) full.pop_back();
  return full;
}

std::optional<std::string> BrowseForFolder(const char* title, UINT flags, HWND centreOver,
                                           const std::string& startFolder) {
  const BrowserStart start{centreOver, ExistingFolder(startFolder)};
  BROWSEINFOA info{};
  info.hwndOwner = nullptr;
  info.pidlRoot = nullptr;
  info.pszDisplayName = nullptr;
  info.lpszTitle = title;
  info.ulFlags = flags;
  info.lpfn = OnBrowserEvent;
  info.lParam = reinterpret_cast<LPARAM>(&start);
  PIDLIST_ABSOLUTE item = ::SHBrowseForFolderA(&info);
  if (item == nullptr) return std::nullopt;

  char path[1000] = {};
  const bool havePath = ::SHGetPathFromIDListA(item, path) != FALSE;
  ::CoTaskMemFree(item);
  if (!havePath) return std::nullopt;
  return std::string(path);
}

}  // namespace wingui
