/*
 * Changes the default value of HKCR\.txt for the lifetime of an object. The constructor remembers
 * whether the key existed and which class it named, then removes that value or points it at
 * kTestClass. From these two facts the destructor chooses between rewriting the value, deleting
 * the whole key and deleting just the value.
 */
#include "tests/e2e/text_file_association.h"

#include <vector>

namespace e2e {

namespace {

constexpr const char* kExtensionKey = ".txt";
constexpr const char* kTestClass = "Durodivavu.TestTextViewer";

class RegistryKey {
 public:
  RegistryKey() = default;
  ~RegistryKey() {
    if (key_ != nullptr) ::RegCloseKey(key_);
  }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  // For an empty wrapper only: a second open through this pointer would overwrite the first handle
  // without closing it.
  HKEY* Receive() { return &key_; }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

bool SetDefaultValue(const std::string& subKey, const std::string& value) {
  RegistryKey key;
  return ::RegCreateKeyExA(HKEY_CLASSES_ROOT, subKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Receive(),
                           nullptr) == ERROR_SUCCESS &&
         ::RegSetValueExA(key.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

}  // namespace

ScopedTextFileAssociation::ScopedTextFileAssociation(const std::string& programPath) {
  RegistryKey extension;
  hadKey_ = ::RegOpenKeyExA(HKEY_CLASSES_ROOT, kExtensionKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                            extension.Receive()) == ERROR_SUCCESS;
  if (hadKey_) {
    DWORD type = 0;
    DWORD size = 0;
    // This first query passes no buffer and only learns the type and size.
    if (::RegQueryValueExA(extension.Get(), nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == REG_SZ) {
      // Registry strings may be stored without their null; the extra zero byte ends the text in
      // that case too.
      std::vector<char> value(size + 1, '\0');
      if (::RegQueryValueExA(extension.Get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                             &size) == ERROR_SUCCESS) {
        previousClass_ = std::string(value.data());
      }
    }
  }
  if (programPath.empty()) {
    // With no remembered class nothing is deleted, which also keeps the null handle of a missing
    // key out of the call.
    ready_ = !previousClass_ || ::RegDeleteValueA(extension.Get(), nullptr) == ERROR_SUCCESS;
    return;
  }
  // The class is written first, so .txt does not name it before its command exists. The quotes
  // keep paths with spaces in one piece.
  ready_ = SetDefaultValue(std::string(kTestClass) + "\\shell\\open\\command", "\"" + programPath + "\" \"%1\"") &&
           SetDefaultValue(kExtensionKey, kTestClass);
}

ScopedTextFileAssociation::~ScopedTextFileAssociation() {
  ::RegDeleteTreeA(HKEY_CLASSES_ROOT, kTestClass);
  if (previousClass_) {
    SetDefaultValue(kExtensionKey, *previousClass_);
  } else if (!hadKey_) {
    ::RegDeleteTreeA(HKEY_CLASSES_ROOT, kExtensionKey);
  } else {
    // The key was there without a remembered class: only the default value goes, and its subkeys
    // and other values stay.
    RegistryKey extension;
    if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, kExtensionKey, 0, KEY_SET_VALUE, extension.Receive()) == ERROR_SUCCESS) {
      ::RegDeleteValueA(extension.Get(), nullptr);
    }
  }
}

std::string WordpadPath() {
  char path[MAX_PATH] = {};
  const DWORD length =
      ::ExpandEnvironmentStringsA("%ProgramFiles%\\Windows NT\\Accessories\\wordpad.exe", path, sizeof path);
  // The returned length counts the null, and exceeds the buffer size when the path did not fit;
  // that and a failure (0) give an empty string.
  return length > 0 && length <= sizeof path ? std::string(path) : std::string();
}

}  // namespace e2e
