/*
 * Starts the companion with posix_spawn, its standard output and error each on a pipe, and gathers
 * both with its exit status. StartCli leaves the process id and the reading ends in a StartedCli.
 * FinishCli reads output to its end, then error, then waits for the process; a run dropped before
 * that is waited for and closed by the deleter.
 */
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

#include "tests/cli/cli_process.h"

extern char** environ;

namespace {

std::string ReadToEnd(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  return text;
}

}  // namespace

struct StartedCli {
  pid_t pid = 0;
  bool spawned = false;
  int out = -1, err = -1;
};

void StartedCliDeleter::operator()(StartedCli* started) const {
  if (started->spawned) waitpid(started->pid, nullptr, 0);
  for (int fd : {started->out, started->err}) {
    if (fd >= 0) close(fd);
  }
  delete started;
}

CliStarted StartCli(const std::vector<std::string>& args) {
  CliStarted started(new StartedCli);
  int out[2], err[2];
  if (pipe(out) != 0) return started;
  if (pipe(err) != 0) {
    close(out[0]);
    close(out[1]);
    return started;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  // Runs in the child after the two duplications above, which have put the writing ends on its
  // standard streams.
  for (int fd : {out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);

  std::vector<std::string> argv{DURODIVAVU_CLI};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  for (std::string& arg : argv) pointers.push_back(arg.data());
  // The list must end in a null pointer; the others point into `argv`, which has to outlive the
  // spawn.
  pointers.push_back(nullptr);
  started->spawned = posix_spawn(&started->pid, DURODIVAVU_CLI, &actions, nullptr, pointers.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // While this process held a writing end, ReadToEnd would wait for more and never see the end.
  close(out[1]);
  close(err[1]);
  started->out = out[0];
  started->err = err[0];
  return started;
}

CliRun FinishCli(CliStarted started) {
  CliRun run;
  // ReadToEnd closes the descriptor, so -1 is left behind to keep the deleter from closing it
  // again.
  run.out = ReadToEnd(std::exchange(started->out, -1));  // what it writes to standard error is short
  run.err = ReadToEnd(std::exchange(started->err, -1));
  int status = 0;
  if (started->spawned && waitpid(started->pid, &status, 0) == started->pid && WIFEXITED(status)) {
    run.exitCode = WEXITSTATUS(status);
  }
  // Keeps the deleter from waiting for the same process id a second time.
  started->spawned = false;
  return run;
}

CliRun RunCli(const std::vector<std::string>& args) { return FinishCli(StartCli(args)); }
