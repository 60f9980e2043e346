// spawn-timer: runs one command as a fresh process and prints what it cost, from just before it is
// spawned to the end of the wait for it: no shell and no interpreter in between to add their own
// time. The command's standard input, output and error go to /dev/null.
//
//   spawn-timer COMMAND [ARGUMENT]...
//
// Prints one line: the wall time in milliseconds, the exit status (128 + the signal's number when a
// signal ended it) and the peak resident memory in KiB, as wait4 reports it. Exits 0 when the command
// could be run, whatever its status, 127 when it could not be spawned.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>

extern char** environ;

namespace {

double Milliseconds(const timespec& from, const timespec& to) {
  return static_cast<double>(to.tv_sec - from.tv_sec) * 1e3 + static_cast<double>(to.tv_nsec - from.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: spawn-timer COMMAND [ARGUMENT]...\n", stderr);
    return 2;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
  }
  pid_t child = 0;
  timespec start{}, end{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  const int spawned = posix_spawnp(&child, argv[1], &actions, nullptr, argv + 1, environ);
  if (spawned != 0) {
    std::fprintf(stderr, "spawn-timer: %s: %s\n", argv[1], std::strerror(spawned));
    return 127;
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("spawn-timer: wait4");
      return 127;
    }
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  posix_spawn_file_actions_destroy(&actions);
  const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("%.4f %d %ld\n", Milliseconds(start, end), exitStatus, usage.ru_maxrss);
  return 0;
}
