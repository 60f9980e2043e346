#include "wingui/version_info.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "wingui/program_name.h"

namespace wingui {

namespace {

struct Translation {
  WORD language;
  WORD codePage;
};

}  // namespace

std::optional<std::string> ProgramVersionValue(const char* name) {
  const std::string path = ProgramPath();
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeA(path.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<unsigned char> block(size);
  if (!::GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return std::nullopt;

  void* translations = nullptr;
  UINT translationsSize = 0;
  if (!::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &translations, &translationsSize) ||
      translationsSize < sizeof(Translation)) {
    return std::nullopt;
  }
  const Translation first = *static_cast<const Translation*>(translations);
  char query[96] = {};
  std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\%s", first.language, first.codePage, name);
  void* value = nullptr;
  UINT length = 0;  // in characters, with the terminating NUL
  if (!::VerQueryValueA(block.data(), query, &value, &length) || length == 0) return std::nullopt;
  return std::string(static_cast<const char*>(value));
}

}  // namespace wingui
