#pragma once
// A lock file: a name that only one holder at a time can create, for a file whose file system takes
// no byte locks, or a file that is not there to lock. It holds its owner's process id and system,
// so that one left by a run that was killed is told from a live run's and removed.
#include <optional>
#include <string>

#include "platform/file_ops.h"
#include "platform/removed_if_interrupted.h"

namespace platform {

class LockFile {
 public:
  enum class Outcome {
    Taken,
    Held,          // by a live run, or by one that cannot be told gone (another system's, or a file
                   // at the name that no run of this program wrote)
    CannotCreate,  // the name cannot be created: a read-only folder, a full disk
  };
  // One try, at once. A lock file whose owner is gone is removed first and the name taken.
  static Outcome Take(const std::string& path, std::optional<LockFile>& taken);

  LockFile(LockFile&& other) noexcept;
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;
  LockFile& operator=(LockFile&& other) noexcept;
  // Removes the lock file, if it is still this one's: the file it wrote, as it wrote it.
  ~LockFile();

 private:
  LockFile(std::string path, const FileStatus& written)
      : path_(std::move(path)), written_(written), removedIfInterrupted_(path_) {}
  void Release();
  std::string path_;    // empty once moved from
  FileStatus written_;  // the lock file at its name once its owner had written it
  RemovedIfInterrupted removedIfInterrupted_;
};

}  // namespace platform
