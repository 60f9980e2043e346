#include "platform/registry.h"

#include <windows.h>

#include <algorithm>

namespace platform {
namespace {

// At most 199 characters and the terminating zero.
constexpr DWORD kValueBufferSize = 200;

class OpenKey {
 public:
  explicit OpenKey(HKEY key) : key_(key) {}
  ~OpenKey() { RegCloseKey(key_); }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY Get() const { return key_; }

 private:
  HKEY key_;
};

}  // namespace

std::optional<std::string> SystemRegistry::ReadString(const std::string& keyPath, const std::string& valueName) const {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  const OpenKey open(key);

  char buffer[kValueBufferSize];
  DWORD type = REG_NONE;
  DWORD size = sizeof buffer;
  // A longer value does not fit and fails with ERROR_MORE_DATA.
  if (RegQueryValueExA(open.Get(), valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
          ERROR_SUCCESS ||
      type != REG_SZ) {
    return std::nullopt;
  }
  // A value may have been stored without its terminating zero.
  const std::size_t length = static_cast<std::size_t>(std::find(buffer, buffer + size, '\0') - buffer);
  if (length >= kValueBufferSize) return std::nullopt;
  return std::string(buffer, length);
}

}  // namespace platform
