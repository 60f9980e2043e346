/*
 * Each factory enters the private namespace, mounts over the path and returns an object whose
 * destructor unmounts it; a failed step gives an unmounted object carrying the error text, so
 * callers can skip.
 */
#include "tests/platform/scoped_mount.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "tests/support/private_mount_namespace.h"

namespace fault {
namespace {

std::string LastError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

ScopedMount ScopedMount::ReadOnly(const std::string& path) {
  if (std::string error = testdata::EnterPrivateMountNamespace(); !error.empty()) return {path, false, error};
  if (mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) return {path, false, LastError("bind mount")};
  // The bind mount itself ignores a read-only flag, so a second call has to set it.
  if (mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    // Taken before the unmount, which may overwrite errno.
    const std::string error = LastError("read-only remount");
    umount2(path.c_str(), MNT_DETACH);
    return {path, false, error};
  }
  return {path, true, ""};
}

ScopedMount ScopedMount::SmallFileSystem(const std::string& path, std::size_t bytes) {
  if (std::string error = testdata::EnterPrivateMountNamespace(); !error.empty()) return {path, false, error};
  const std::string options = "size=" + std::to_string(bytes);
  if (mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) != 0) return {path, false, LastError("tmpfs mount")};
  return {path, true, ""};
}

ScopedMount::ScopedMount(std::string path, bool mounted, std::string error)
    : path_(std::move(path)), mounted_(mounted), error_(std::move(error)) {}

ScopedMount::ScopedMount(ScopedMount&& other) noexcept
    : path_(std::move(other.path_)), mounted_(other.mounted_), error_(std::move(other.error_)) {
  // Exactly one object may unmount: emplacing a factory's result into an optional destroys the
  // moved-from temporary at once.
  other.mounted_ = false;
}

ScopedMount::~ScopedMount() {
  // Detaching succeeds even while the working directory is still inside the mount, where a plain
  // unmount would report it busy.
  if (mounted_) umount2(path_.c_str(), MNT_DETACH);
}

}  // namespace fault
