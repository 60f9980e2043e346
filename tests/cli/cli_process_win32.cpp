/*
 * Starts the companion with CreateProcessA, its output and error on pipes and its input on NUL,
 * and gathers what it prints and its exit code. StartCli builds one quoted command line and keeps
 * the process and the reading ends in a StartedCli. FinishCli reads output to its end, then error,
 * and then waits up to a minute for the process.
 */
#include <windows.h>

#include "tests/cli/cli_process.h"
#include "tests/support/win_path.h"

namespace {

// One argument as the C runtime's command-line parser reads it back: quoted, with the
// backslashes before a quote, or before the closing quote, doubled.
std::string Quoted(const std::string& arg) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // A quote after one backslash gets 1 * 2 + 1 = 3 before it: two read back as the one, the
    // third escapes the quote. Before another character the count stays as it is.
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    quoted += c;
    backslashes = 0;
  }
  // The closing quote comes next, so an argument ending in one backslash ends in two here.
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

// Owns one Windows handle and closes it once, which is why it cannot be copied.
class Handle {
 public:
  Handle() = default;
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE* Out() { return &handle_; }
  HANDLE Get() const { return handle_; }
  void Close() {
    // CreateFileA reports failure as INVALID_HANDLE_VALUE, not null, so both count as nothing to
    // close.
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

// A pipe whose writing end the child inherits.
bool ChildWritesTo(Handle& read, Handle& write) {
  // This makes both ends inheritable; the call after CreatePipe takes that back for the reading
  // end, which stays with this process.
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  return ::CreatePipe(read.Out(), write.Out(), &inheritable, 0) &&
         ::SetHandleInformation(read.Get(), HANDLE_FLAG_INHERIT, 0);
}

std::string ReadToEnd(HANDLE pipe) {
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  return text;
}

}  // namespace

struct StartedCli {
  Handle process, thread, out, err;
};

void StartedCliDeleter::operator()(StartedCli* started) const {
  // After a minute the handles are closed anyway, which does not end a process still running.
  if (started->process.Get() != nullptr) ::WaitForSingleObject(started->process.Get(), 60'000);
  delete started;
}

CliStarted StartCli(const std::vector<std::string>& args) {
  CliStarted started(new StartedCli);
  const std::string program = WinPath(DURODIVAVU_CLI);
  std::string commandLine = Quoted(program);
  for (const std::string& arg : args) commandLine.append(" ").append(Quoted(arg));

  Handle outWrite, errWrite, input;
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  *input.Out() = ::CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                               0, nullptr);
  if (!ChildWritesTo(started->out, outWrite) || !ChildWritesTo(started->err, errWrite)) return started;

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  // Without this flag the three handles below would be ignored.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.Get();
  startup.hStdOutput = outWrite.Get();
  startup.hStdError = errWrite.Get();
  PROCESS_INFORMATION info{};
  if (::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &info)) {
    *started->process.Out() = info.hProcess;
    *started->thread.Out() = info.hThread;
  }
  return started;  // the writing ends close here, so that each read ends when the child's end closes
}

CliRun FinishCli(CliStarted started) {
  CliRun run;
  if (started->process.Get() == nullptr) return run;
  run.out = ReadToEnd(started->out.Get());  // what it writes to standard error is short: its pipe never fills
  run.err = ReadToEnd(started->err.Get());
  DWORD code = 0;
  // On a timeout exitCode keeps its -1.
  if (::WaitForSingleObject(started->process.Get(), 60'000) == WAIT_OBJECT_0 &&
      ::GetExitCodeProcess(started->process.Get(), &code)) {
    run.exitCode = static_cast<int>(code);
  }
  return run;
}

CliRun RunCli(const std::vector<std::string>& args) { return FinishCli(StartCli(args)); }
