/*
 * Starts a child process and keeps its handle until the destructor, which first ends a program
 * that is still running. The open handle lets the exit code be read after the process has ended.
 * Before a successful Start the handle is null: Running is then false, WaitForExit gives nullopt
 * and Terminate does nothing.
 */
#include "tests/e2e/program_run.h"

#include <vector>

namespace e2e {

ProgramRun::~ProgramRun() {
  if (process_ == nullptr) return;
  if (Running()) Terminate();
  ::CloseHandle(process_);
}

namespace {

// The null device, handed to a child as its standard handles.
class NullDevice {
 public:
  NullDevice() {
    // TRUE makes the handle inheritable; without it the child could not use it as a standard
    // handle.
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    handle_ = ::CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                            OPEN_EXISTING, 0, nullptr);
  }
  ~NullDevice() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  NullDevice(const NullDevice&) = delete;
  NullDevice& operator=(const NullDevice&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

bool ProgramRun::Start(const std::string& programPath, const std::string& workingDirectory,
                       const std::string& arguments, Output output) {
  std::string commandLine = "\"" + programPath + "\"";
  if (!arguments.empty()) commandLine += " " + arguments;
  // CreateProcess takes the command line as a writable buffer, hence the copy with its own
  // terminating zero.
  std::vector<char> mutableCommandLine(commandLine.begin(), commandLine.end());
  mutableCommandLine.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  const NullDevice nullDevice;
  // If the null device could not be opened, the program is started with its output shown instead.
  const bool discard = output == Output::Discarded && nullDevice.Get() != INVALID_HANDLE_VALUE;
  if (discard) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nullDevice.Get();
  }
  PROCESS_INFORMATION info{};
  if (!::CreateProcessA(programPath.c_str(), mutableCommandLine.data(), nullptr, nullptr, discard ? TRUE : FALSE, 0,
                        nullptr, workingDirectory.c_str(), &startup, &info)) {
    return false;
  }
  ::CloseHandle(info.hThread);
  process_ = info.hProcess;
  processId_ = info.dwProcessId;
  return true;
}

bool ProgramRun::Running() const { return process_ != nullptr && ::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

std::optional<DWORD> ProgramRun::WaitForExit(std::chrono::milliseconds timeout) const {
  if (process_ == nullptr) return std::nullopt;
  if (::WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) return std::nullopt;
  // Asked for after the wait has succeeded, since a running process would report STILL_ACTIVE as
  // its code.
  DWORD code = 0;
  if (!::GetExitCodeProcess(process_, &code)) return std::nullopt;
  return code;
}

// TerminateProcess returns before the process is gone, so up to five seconds are spent waiting for
// its end.
void ProgramRun::Terminate() {
  if (process_ == nullptr) return;
  ::TerminateProcess(process_, 99);
  ::WaitForSingleObject(process_, 5000);
}

}  // namespace e2e
