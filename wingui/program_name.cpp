#include "wingui/program_name.h"

#include <windows.h>

#include <vector>

namespace wingui {

std::string ProgramPath() {
  std::vector<char> path(MAX_PATH);
  DWORD length = 0;
  // A path that does not fit comes back cut short: grow until it fits.
  while ((length = ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size()) {
    path.resize(path.size() * 2);
  }
  // A failed call gives length 0, which ends the loop and yields an empty string.
  return std::string(path.data(), length);
}

std::string ProgramBaseName() {
  std::string name = ProgramPath();
  const std::size_t folderEnd = name.find_last_of("\\/");
  if (folderEnd != std::string::npos) name.erase(0, folderEnd + 1);
  // With the folder gone, only the name's last dot counts: "a.b.exe" gives "a.b", while ".exe"
  // stays whole.
  const std::size_t extension = name.rfind('.');
  if (extension != std::string::npos && extension > 0) name.erase(extension);
  return name;
}

std::string ProgramFolder() {
  std::string folder = ProgramPath();
  const std::size_t folderEnd = folder.find_last_of("\\/");
  folder.erase(folderEnd == std::string::npos ? 0 : folderEnd);
  return folder;
}

}  // namespace wingui
