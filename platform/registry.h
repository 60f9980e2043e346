#pragma once
// Read access to string values under HKEY_LOCAL_MACHINE. Callers take the interface, so that they
// can be tested with a reader of their own. No platform header.
#include <optional>
#include <string>

namespace platform {

class MachineRegistry {
 public:
  virtual ~MachineRegistry() = default;
  // The string value `valueName` of the key `keyPath` under HKEY_LOCAL_MACHINE, which is opened for
  // reading only. nullopt when the key cannot be opened, or the value is missing, is not a string
  // or is longer than 199 characters.
  virtual std::optional<std::string> ReadString(const std::string& keyPath, const std::string& valueName) const = 0;
};

// The registry of the system the program runs on. The native build has none: it finds no key.
class SystemRegistry final : public MachineRegistry {
 public:
  std::optional<std::string> ReadString(const std::string& keyPath, const std::string& valueName) const override;
};

}  // namespace platform
