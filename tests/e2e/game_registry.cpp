/*
 * Reads and changes the registry by running reg.exe as a child process and judging its exit code,
 * where 0 means success. RunReg adds the 32-bit view to each command, so adding, deleting and
 * querying all meet the same key.
 */
#include "tests/e2e/game_registry.h"

#include <chrono>
#include <optional>

#include "tests/e2e/program_run.h"

namespace e2e {
namespace {

// The reg tool's exit code, or nullopt when it could not be run in time.
std::optional<DWORD> RunReg(const std::string& arguments) {
  char systemDirectory[MAX_PATH] = {};
  if (::GetSystemDirectoryA(systemDirectory, sizeof systemDirectory) == 0) return std::nullopt;
  ProgramRun reg;
  if (!reg.Start(std::string(systemDirectory) + "\\reg.exe", systemDirectory, arguments + " /reg:32",
                 ProgramRun::Output::Discarded)) {
    return std::nullopt;
  }
  return reg.WaitForExit(std::chrono::seconds(30));
}

// The quotes keep a key or path with a space, such as Varnok II, together as one argument.
std::string QuotedArgument(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

bool RegisterGame(const std::string& runCmd) {
  return RunReg("add " + QuotedArgument(kGameRegistryKey) + " /v RunCmd /t REG_SZ /d " + QuotedArgument(runCmd) +
                " /f") == std::optional<DWORD>(0);
}

bool UnregisterGame() {
  if (!GameRegistered()) return true;
  // The exit code is not used; the query afterwards decides.
  RunReg("delete " + QuotedArgument(kGameRegistryKey) + " /f");
  return !GameRegistered();
}

bool GameRegistered() { return RunReg("query " + QuotedArgument(kGameRegistryKey)) == std::optional<DWORD>(0); }

}  // namespace e2e
