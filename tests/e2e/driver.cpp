#include "tests/e2e/driver.h"

#include <thread>
#include <utility>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kPoll{50};
constexpr std::chrono::milliseconds kBoxCloseTimeout{5000};

}  // namespace

Driver::Driver(std::string programPath, std::string workingDirectory, Transcript& transcript)
    : programPath_(std::move(programPath)), workingDirectory_(std::move(workingDirectory)), transcript_(transcript) {}

bool Driver::Start() {
  transcript_.Line("start " + programPath_ + " in " + workingDirectory_);
  if (run_.Start(programPath_, workingDirectory_)) return true;
  transcript_.Line("could not start: error " + std::to_string(::GetLastError()));
  return false;
}

bool Driver::WaitForMainWindow(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    if (AnswerMessageBoxes()) continue;
    if (const HWND window = FindMainWindow()) {
      mainWindow_ = window;
      transcript_.Line("window " + Quoted(RemoteText(window)));
      return true;
    }
    if (const std::optional<DWORD> code = run_.WaitForExit(std::chrono::milliseconds(0))) {
      transcript_.Line("exit " + std::to_string(*code) + " before the window showed");
      return false;
    }
    std::this_thread::sleep_for(kPoll);
  }
  transcript_.Line("deadline: no main window");
  return false;
}

void Driver::ClickButton(int controlId) {
  const HWND button = ::GetDlgItem(mainWindow_, controlId);
  transcript_.Line("click " + std::to_string(controlId) + " " + Quoted(RemoteText(button)));
  e2e::ClickButton(button);
}

void Driver::PressKey(WORD virtualKey, const char* keyName) {
  transcript_.Line(std::string("key ") + keyName);
  e2e::PressKey(mainWindow_, virtualKey);
}

void Driver::CloseWindow() {
  transcript_.Line("close window");
  e2e::CloseWindow(mainWindow_);
}

std::optional<DWORD> Driver::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    if (const std::optional<DWORD> code = run_.WaitForExit(std::chrono::milliseconds(0))) {
      transcript_.Line("exit " + std::to_string(*code));
      return code;
    }
    if (!AnswerMessageBoxes()) std::this_thread::sleep_for(kPoll);
  }
  transcript_.Line("deadline: still running, ended by the driver");
  run_.Terminate();
  return std::nullopt;
}

bool Driver::AnswerMessageBoxes() {
  bool answered = false;
  for (const HWND window : TopLevelWindows(run_.ProcessId())) {
    if (!IsMessageBox(window)) continue;
    const SeenBox box{ReadMessageBox(window), FindMainWindow() != nullptr};
    transcript_.Line("box " + Quoted(box.caption) + ": " + Quoted(box.text));
    boxes_.push_back(box);
    transcript_.Line("press OK");
    e2e::ClickButton(::GetDlgItem(window, IDOK));
    const auto deadline = Clock::now() + kBoxCloseTimeout;
    while (::IsWindow(window) && ::IsWindowVisible(window) && Clock::now() < deadline) {
      std::this_thread::sleep_for(kPoll);
    }
    if (::IsWindowVisible(window)) transcript_.Line("deadline: the box stayed open");
    answered = true;
  }
  return answered;
}

HWND Driver::FindMainWindow() const {
  for (const HWND window : TopLevelWindows(run_.ProcessId())) {
    if (IsDialogWindow(window) && !IsMessageBox(window) && RemoteText(window) == kMainWindowCaption) return window;
  }
  return nullptr;
}

}  // namespace e2e
