/*
 * Makes a new folder under the system's temp directory and moves the process into it until the
 * object is destroyed. The current directory belongs to the whole process, so objects must be
 * nested: each destructor goes back to the directory its own constructor found.
 */
#include "tests/support/temp_dir.h"

#include <atomic>
#include <chrono>
#include <system_error>


namespace testdata {

ScopedWorkingDirectory::ScopedWorkingDirectory() : previous_(std::filesystem::current_path()) {
  static std::atomic<unsigned> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  path_ = std::filesystem::temp_directory_path() /
          ("durodivavu-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
  std::filesystem::current_path(path_);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
  std::error_code ignored;
  // Windows does not remove a folder that is a process's current directory, so it is left first.
  std::filesystem::current_path(previous_, ignored);
  // Tests may leave files read-only; make them removable first.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace testdata
