/*
 * Asks Windows for the id; a DWORD has 32 bits, so the cast loses nothing.
 */
#include <windows.h>

#include "platform/process_id.h"

namespace platform {

std::uint32_t CurrentProcessId() { return static_cast<std::uint32_t>(GetCurrentProcessId()); }

}  // namespace platform
