#include "tests/e2e/program_run.h"

#include <vector>

namespace e2e {

ProgramRun::~ProgramRun() {
  if (process_ == nullptr) return;
  if (Running()) Terminate();
  ::CloseHandle(process_);
}

bool ProgramRun::Start(const std::string& programPath, const std::string& workingDirectory) {
  std::string commandLine = "\"" + programPath + "\"";
  std::vector<char> mutableCommandLine(commandLine.begin(), commandLine.end());
  mutableCommandLine.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessA(programPath.c_str(), mutableCommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workingDirectory.c_str(), &startup, &info)) {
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
  DWORD code = 0;
  if (!::GetExitCodeProcess(process_, &code)) return std::nullopt;
  return code;
}

void ProgramRun::Terminate() {
  if (process_ == nullptr) return;
  ::TerminateProcess(process_, 99);
  ::WaitForSingleObject(process_, 5000);
}

}  // namespace e2e
