/*
 * Moves the calling thread into its own mount namespace once and keeps the outcome, success or
 * failure, for later calls.
 */
#include "tests/support/private_mount_namespace.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace testdata {

const std::string& EnterPrivateMountNamespace() {
  static const std::string error = []() -> std::string {
    const auto failed = [](const char* what) { return std::string(what) + ": " + std::strerror(errno); };
    if (unshare(CLONE_NEWNS) != 0) return failed("unshare(CLONE_NEWNS)");
    // Without this, mounts could still spread to the namespace it was copied from.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return failed("making mounts private");
    return "";
  }();
  return error;
}

}  // namespace testdata
