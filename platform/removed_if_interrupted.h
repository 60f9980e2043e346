#pragma once
// A file this run is writing (a temporary file, a lock file), removed when the run is stopped by a
// signal (SIGINT, SIGTERM, SIGHUP) or on Windows by Ctrl+C or the close of its console, not left
// for the next run to find. A few such files at a time: one more, or one with a name too long, is
// left to the next run, as a killed run's always is.
#include <string>

namespace platform {

class RemovedIfInterrupted {
 public:
  RemovedIfInterrupted() = default;
  explicit RemovedIfInterrupted(const std::string& path);
  RemovedIfInterrupted(RemovedIfInterrupted&& other) noexcept;
  RemovedIfInterrupted& operator=(RemovedIfInterrupted&& other) noexcept;
  RemovedIfInterrupted(const RemovedIfInterrupted&) = delete;
  RemovedIfInterrupted& operator=(const RemovedIfInterrupted&) = delete;
  // The file is the run's again, to keep or remove.
  ~RemovedIfInterrupted();

 private:
  int slot_ = -1;
};

}  // namespace platform
