#include <windows.h>

#include "platform/process_id.h"

namespace platform {

const ProcessIdSystem kProcessIdSystem = ProcessIdSystem::Windows;

std::uint32_t CurrentProcessId() { return static_cast<std::uint32_t>(GetCurrentProcessId()); }

bool ProcessGone(std::uint32_t id) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
  // No process has the id; one that cannot be opened for lack of rights is running.
  if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
  // An ended process whose handle another still holds keeps its id until that is closed.
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

}  // namespace platform
