/*
 * Reports every value as missing, which sends DetectInstallDir to its message and fallback
 * directory.
 */
#include "platform/registry.h"

namespace platform {

std::optional<std::string> SystemRegistry::ReadString(const std::string&, const std::string&) const {
  return std::nullopt;
}

}  // namespace platform
