// On a POSIX system: a handler of SIGINT, SIGTERM and SIGHUP that removes the marked files and
// then ends the process as the signal would have, by the default action.
#include <signal.h>
#include <unistd.h>

#include "platform/interrupt_handler.h"

namespace platform::interrupt {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Only calls a signal handler may make: unlink, which removes a link itself and never the file it
// leads to, and the signal's default action once more.
void OnSignal(int signal) {
  for (int i = 0; i < kSlots; ++i) {
    if (Slots()[i].marked.load()) unlink(Slots()[i].path);
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

}  // namespace

// Only where the signal has its default action: one that the caller ignores (nohup) or handles
// stays as it is.
void InstallHandler() {
  for (const int signal : kSignals) {
    struct sigaction now {};
    if (sigaction(signal, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
    struct sigaction handler {};
    handler.sa_handler = OnSignal;
    sigemptyset(&handler.sa_mask);
    for (const int other : kSignals) sigaddset(&handler.sa_mask, other);
    sigaction(signal, &handler, nullptr);
  }
}

void ToSystemPath(char* path) {
  for (char* c = path; *c != '\0'; ++c) {
    if (*c == '\\') *c = '/';
  }
}

}  // namespace platform::interrupt
