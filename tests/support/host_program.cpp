#include "tests/support/host_program.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace testdata {

std::optional<std::string> HostPath(const std::filesystem::path& path) {
  // Wine's own export; a Windows system has none.
  using UnixName = char* (*)(const wchar_t*);
  const auto unixName = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (unixName == nullptr) return std::nullopt;
  char* name = unixName(std::filesystem::absolute(path).wstring().c_str());
  if (name == nullptr) return std::nullopt;
  std::string host = name;
  ::HeapFree(::GetProcessHeap(), 0, name);
  return host;
}

// A host program started from Wine is no Windows process: its handle cannot be waited for. The
// command writes its status into a file of its own when it ends, which is waited for instead.
std::optional<int> RunOnHost(const std::string& command) {
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path done = std::filesystem::absolute(
      "host-status-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(counter++));
  const std::optional<std::string> hostDone = HostPath(done);
  if (!hostDone) return std::nullopt;
  std::string commandLine = "/bin/sh -c \"" + command + "; echo $? > '" + *hostDone + ".tmp' && mv '" + *hostDone +
                            ".tmp' '" + *hostDone + "'\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessA("Z:\\bin\\sh", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info)) {
    return std::nullopt;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!std::filesystem::exists(done)) {
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  int status = -1;
  std::ifstream(done) >> status;
  std::filesystem::remove(done);
  return status;
}

}  // namespace testdata
