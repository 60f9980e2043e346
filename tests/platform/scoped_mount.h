#pragma once
// Mounts a test makes to create real conditions that permission bits cannot make for root: a
// read-only file or folder, a small full file system. They are made in a mount namespace private
// to the test process, so nothing outside it sees them, and each is undone when its object goes.
#include <cstddef>
#include <string>

namespace fault {

class ScopedMount {
 public:
  // `path` itself, an existing file or folder, becomes read-only.
  static ScopedMount ReadOnly(const std::string& path);
  // An empty file system of `bytes` bytes in memory, on the existing folder `path`.
  static ScopedMount SmallFileSystem(const std::string& path, std::size_t bytes);

  ScopedMount(ScopedMount&& other) noexcept;
  ScopedMount(const ScopedMount&) = delete;
  ScopedMount& operator=(const ScopedMount&) = delete;
  ScopedMount& operator=(ScopedMount&&) = delete;
  ~ScopedMount();

  // False when the mount could not be made (not root, or no right to mount); Error() says why.
  bool Mounted() const { return mounted_; }
  const std::string& Error() const { return error_; }

 private:
  ScopedMount(std::string path, bool mounted, std::string error);
  std::string path_;
  bool mounted_;
  std::string error_;
};

}  // namespace fault
