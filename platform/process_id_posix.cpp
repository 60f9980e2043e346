/*
 * Takes the process's id from getpid and probes others with signal 0, which delivers nothing.
 */
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/process_id.h"

namespace platform {

const ProcessIdSystem kProcessIdSystem = ProcessIdSystem::Posix;

std::uint32_t CurrentProcessId() { return static_cast<std::uint32_t>(getpid()); }

bool ProcessGone(std::uint32_t id) {
  if (id == 0 || id > static_cast<std::uint32_t>(INT32_MAX)) return false;  // no single process's id
  // EPERM also fails the call, but means the process exists.
  return kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH;
}

}  // namespace platform
