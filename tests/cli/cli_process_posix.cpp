/*
 * Starts the companion with its two output streams on pipes, reads both to their end and then
 * collects its exit status. The order matters: the parent gives up its write ends before reading,
 * and reads before waiting, since a child blocked on a full pipe would never exit.
 */
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

CliRun RunCli(const std::vector<std::string>& args) {
  int out[2], err[2];
  if (pipe(out) != 0) return {};
  if (pipe(err) != 0) {
    close(out[0]);
    close(out[1]);
    return {};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  // Runs in the child after the two dup2 steps, which still need these descriptors.
  for (int fd : {out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);

  std::vector<std::string> argv{DURODIVAVU_CLI};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  // The pointers lead into argv's strings, so argv must not change from here until the spawn.
  for (std::string& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, DURODIVAVU_CLI, &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held a write end, ReadToEnd would never see the end of the stream. After a
  // failed spawn no writer is left, so both reads return empty text.
  close(out[1]);
  close(err[1]);

  CliRun run;
  run.out = ReadToEnd(out[0]);  // what it writes to standard error is short: its pipe never fills
  run.err = ReadToEnd(err[0]);
  int status = 0;
  // A child ended by a signal fails WIFEXITED and leaves exitCode at -1.
  if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}
