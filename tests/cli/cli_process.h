#pragma once
// One run of the companion program as a script starts it: its arguments as given (no shell),
// in the current directory, with what it printed on each stream and its exit status.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct CliRun {
  int exitCode = -1;  // -1 when it could not be started or did not exit by itself
  std::string out;
  std::string err;
};

CliRun RunCli(const std::vector<std::string>& args);

// A companion started and not yet waited for, so that several run at once. What it prints must fit
// its pipes (a few KiB) until it is finished.
struct StartedCli;
struct StartedCliDeleter {
  void operator()(StartedCli* started) const;
};
using CliStarted = std::unique_ptr<StartedCli, StartedCliDeleter>;
CliStarted StartCli(const std::vector<std::string>& args);
// Waits for it to end; what it printed and its status.
CliRun FinishCli(CliStarted started);

// The companion in working folder `folder` (made when missing) on the game installed in `game`;
// the current directory is as it was afterwards.
inline CliRun RunCliIn(const std::filesystem::path& folder, const std::string& game, std::vector<std::string> args) {
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  args.insert(args.begin(), {"--install-dir", game});
  CliRun run = RunCli(args);
  std::filesystem::current_path(here);
  return run;
}
