#pragma once
// One run of the companion program as a script starts it: its arguments as given (no shell),
// in the current directory, with what it printed on each stream and its exit status.
#include <filesystem>
#include <string>
#include <vector>

struct CliRun {
  int exitCode = -1;  // -1 when it could not be started or did not exit by itself
  std::string out;
  std::string err;
};

CliRun RunCli(const std::vector<std::string>& args);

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
