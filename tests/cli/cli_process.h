#pragma once
// One run of the companion program as a script starts it: its arguments as given (no shell),
// in the current directory, with what it printed on each stream and its exit status.
#include <string>
#include <vector>

struct CliRun {
  int exitCode = -1;  // -1 when it could not be started or did not exit by itself
  std::string out;
  std::string err;
};

CliRun RunCli(const std::vector<std::string>& args);
