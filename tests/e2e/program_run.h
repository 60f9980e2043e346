#pragma once
// One run of a program in a working directory of its own, from its start to its exit.
#include <windows.h>

#include <chrono>
#include <optional>
#include <string>

namespace e2e {

class ProgramRun {
 public:
  ProgramRun() = default;
  ~ProgramRun();  // ends a program that is still running
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  enum class Output { Shown, Discarded };
  // False when the program cannot be started. `arguments` follow the program's quoted path on
  // its command line; a console tool's chatter can be discarded.
  bool Start(const std::string& programPath, const std::string& workingDirectory, const std::string& arguments = {},
             Output output = Output::Shown);
  DWORD ProcessId() const { return processId_; }
  bool Running() const;
  // The exit code, or nullopt when the program is still running at the deadline.
  std::optional<DWORD> WaitForExit(std::chrono::milliseconds timeout) const;
  void Terminate();

 private:
  HANDLE process_ = nullptr;
  DWORD processId_ = 0;
};

}  // namespace e2e
