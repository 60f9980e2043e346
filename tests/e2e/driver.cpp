/*
 * Polls the program's top-level windows and turns what it finds into recorded boxes, transcript
 * lines and handles. Start comes first, then WaitForMainWindow, which sets the window handle that
 * the methods for controls, keys and menus work on. Clicks and keys do not wait for their outcome,
 * so a wait has to follow them. Most waits run through AnswerMessageBoxes, which appends to the
 * shared list of boxes and, for questions, takes from the shared queue of answers.
 * AnswerBoxesUntil and TakeNewBoxes each keep a position in that list, so entries are added at its
 * end and not removed.
 */
#include "tests/e2e/driver.h"

#include <thread>
#include <utility>

#include "tests/e2e/window_image.h"

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kPoll{50};
constexpr std::chrono::milliseconds kBoxCloseTimeout{5000};
constexpr std::chrono::milliseconds kIdleTimeout{5000};
constexpr std::chrono::milliseconds kRepaintTime{300};

}  // namespace

// The transcript is held by reference, so it has to outlive the driver.
Driver::Driver(std::string programPath, std::string workingDirectory, Transcript& transcript)
    : programPath_(std::move(programPath)), workingDirectory_(std::move(workingDirectory)), transcript_(transcript) {}

bool Driver::Start() {
  transcript_.Line("start " + programPath_ + " in " + workingDirectory_);
  if (run_.Start(programPath_, workingDirectory_)) return true;
  // The error code is read straight after the failed start, because another Windows call in
  // between could replace it.
  transcript_.Line("could not start: error " + std::to_string(::GetLastError()));
  return false;
}

bool Driver::WaitForMainWindow(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    // Boxes come before the window: the main window is accepted only on a pass that answered no
    // box, so the caller does not begin while a first-launch box is still in front.
    if (AnswerMessageBoxes()) continue;
    if (const HWND window = FindMainWindow()) {
      mainWindow_ = window;
      transcript_.Line("window " + Quoted(RemoteText(window)));
      return true;
    }
    // A zero timeout only asks whether the program has ended. A longer one would hold up the
    // answering of boxes that the program itself is waiting on.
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
  // The namespace is spelled out because the member of the same name hides the free function here.
  e2e::ClickButton(button);
}

void Driver::PressKey(WORD virtualKey, const char* keyName) {
  transcript_.Line(std::string("key ") + keyName);
  e2e::PressKey(mainWindow_, virtualKey);
}

bool Driver::TypeKey(WORD virtualKey, const char* keyName) {
  transcript_.Line(std::string("type key ") + keyName);
  if (e2e::TypeKey(mainWindow_, virtualKey)) return true;
  transcript_.Line("the key could not be sent");
  return false;
}

void Driver::CloseWindow() {
  transcript_.Line("close window");
  e2e::CloseWindow(mainWindow_);
}

bool Driver::ChooseSystemMenuItem(int fromEnd, std::chrono::milliseconds timeout) {
  transcript_.Line("type key Alt+Space");
  // A pointer resting where the menu opens would pick the item under it.
  RECT rect{};
  ::GetWindowRect(mainWindow_, &rect);
  ::SetCursorPos(rect.right + 20, rect.bottom + 20);
  if (!e2e::TypeAltSpace(mainWindow_)) {
    transcript_.Line("the key could not be sent");
    return false;
  }
  if (!WaitForPopupMenu(timeout, "system menu")) return false;
  transcript_.Line("system menu open; type keys Up x" + std::to_string(fromEnd) + ", Enter");
  bool sent = true;
  // Each Up is one step from the end: with fromEnd 3 the first goes round to the last item, the
  // second to the one before it and the third to the third from the end. A failed key stops the
  // loop, so Enter is not sent on a wrong item.
  for (int i = 0; i < fromEnd && sent; ++i) sent = TypeKeyAsItIs(VK_UP);
  if (sent && TypeKeyAsItIs(VK_RETURN)) return true;
  transcript_.Line("the keys could not be sent");
  return false;
}

bool Driver::ChooseMenuBarItem(char menuMnemonic, char itemMnemonic, std::chrono::milliseconds timeout) {
  transcript_.Line(std::string("type key Alt+") + menuMnemonic);
  // A pointer resting where the menu opens would pick the item under it.
  RECT rect{};
  ::GetWindowRect(mainWindow_, &rect);
  ::SetCursorPos(rect.right + 20, rect.bottom + 20);
  // The character is used as a virtual-key code, which matches only for digits and capital
  // letters: 'F' is 0x46, the F key, but 'f' is 0x66, which is 6 on the number pad.
  if (!e2e::TypeAltKey(mainWindow_, static_cast<WORD>(menuMnemonic))) {
    transcript_.Line("the key could not be sent");
    return false;
  }
  if (!WaitForPopupMenu(timeout, "menu")) return false;
  transcript_.Line(std::string("menu open; type key ") + itemMnemonic);
  if (TypeKeyAsItIs(static_cast<WORD>(itemMnemonic))) return true;
  transcript_.Line("the key could not be sent");
  return false;
}

bool Driver::WaitForPopupMenu(std::chrono::milliseconds timeout, const char* which) {
  const auto deadline = Clock::now() + timeout;
  // The menu is looked for before the clock is checked, so even a timeout of zero gets one look.
  // Message boxes are not answered during this wait.
  while (ShownPopupMenu(run_.ProcessId()) == nullptr) {
    if (Clock::now() >= deadline) {
      transcript_.Line(std::string("deadline: no ") + which);
      return false;
    }
    std::this_thread::sleep_for(kPoll);
  }
  return true;
}

// New answers go behind those not yet used, so leftovers from an earlier step are taken first.
void Driver::AnswerQuestions(std::initializer_list<Answer> answers) { answers_.insert(answers_.end(), answers); }

bool Driver::SetText(int controlId, const std::string& text) {
  transcript_.Line("type into " + std::to_string(controlId) + " " + Quoted(text));
  if (SetRemoteText(::GetDlgItem(mainWindow_, controlId), text)) return true;
  transcript_.Line("deadline: the text was not taken");
  return false;
}

std::string Driver::Text(int controlId) {
  const std::string text = RemoteText(::GetDlgItem(mainWindow_, controlId));
  transcript_.Line("read " + std::to_string(controlId) + " " + Quoted(text));
  return text;
}

int Driver::SliderPosition(int controlId) {
  const int position = e2e::SliderPosition(::GetDlgItem(mainWindow_, controlId));
  transcript_.Line("slider " + std::to_string(controlId) + " at " + std::to_string(position));
  return position;
}

bool Driver::SelectListItem(int controlId, const std::string& itemText) {
  transcript_.Line("select " + Quoted(itemText) + " in " + std::to_string(controlId));
  if (SelectComboItem(::GetDlgItem(mainWindow_, controlId), itemText)) return true;
  transcript_.Line("no such item");
  return false;
}

bool Driver::Focus(int controlId) {
  transcript_.Line("focus " + std::to_string(controlId));
  if (FocusDialogControl(mainWindow_, ::GetDlgItem(mainWindow_, controlId))) return true;
  transcript_.Line("the focus did not move");
  return false;
}

bool Driver::SaveWindowImage(const std::string& bmpPath) {
  // Time for the program to paint again what the last message box covered.
  std::this_thread::sleep_for(kRepaintTime);
  if (e2e::SaveWindowImage(mainWindow_, bmpPath)) {
    transcript_.Line("picture of the window in " + bmpPath);
    return true;
  }
  transcript_.Line("no picture of the window");
  return false;
}

bool Driver::AnswerBoxesUntil(const std::string& caption, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  // Only boxes answered from here on count. If an Apply has left nine boxes, the last of them
  // "Done", a following Import starts at index 9 and does not take that old "Done" for its own.
  std::size_t checked = boxes_.size();
  while (Clock::now() < deadline) {
    if (AnswerMessageBoxes()) {
      for (; checked < boxes_.size(); ++checked) {
        if (boxes_[checked].caption != caption) continue;
        // The answered box may still have work behind it, so success also needs the program to be
        // idle. This wait has its own limit and can run up to five seconds past the caller's
        // deadline.
        if (WaitUntilIdle(mainWindow_, kIdleTimeout)) return true;
        transcript_.Line("deadline: the program did not become idle");
        return false;
      }
      continue;
    }
    if (const std::optional<DWORD> code = run_.WaitForExit(std::chrono::milliseconds(0))) {
      transcript_.Line("exit " + std::to_string(*code) + " before a box " + Quoted(caption));
      return false;
    }
    std::this_thread::sleep_for(kPoll);
  }
  transcript_.Line("deadline: no box " + Quoted(caption));
  return false;
}

HWND Driver::WaitForWindowTitled(const std::string& titlePart, std::chrono::milliseconds timeout) {
  const auto start = Clock::now();
  const auto deadline = start + timeout;
  // Looks at least once, whatever the timeout. It neither answers boxes nor notices the program's
  // end, since the window may belong to another process.
  do {
    const std::vector<HWND> found = WindowsTitled(titlePart);
    if (!found.empty()) {
      const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
      transcript_.Line("window " + Quoted(RemoteText(found.front())) + " after " + std::to_string(waited.count()) +
                       " ms");
      return found.front();
    }
    std::this_thread::sleep_for(kPoll);
  } while (Clock::now() < deadline);
  transcript_.Line("no window titled with " + Quoted(titlePart) + " within " + std::to_string(timeout.count()) +
                   " ms");
  return nullptr;
}

HWND Driver::WaitForDialog(const std::string& caption, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    if (AnswerMessageBoxes()) continue;
    for (const HWND window : TopLevelWindows(run_.ProcessId())) {
      // A message box with the wanted caption does not count as the dialog; it is answered like
      // the others.
      if (window != mainWindow_ && IsDialogWindow(window) && !IsMessageBox(window) && RemoteText(window) == caption) {
        transcript_.Line("dialog " + Quoted(caption));
        return window;
      }
    }
    if (const std::optional<DWORD> code = run_.WaitForExit(std::chrono::milliseconds(0))) {
      transcript_.Line("exit " + std::to_string(*code) + " before a dialog " + Quoted(caption));
      return nullptr;
    }
    std::this_thread::sleep_for(kPoll);
  }
  transcript_.Line("deadline: no dialog " + Quoted(caption));
  return nullptr;
}

HWND Driver::WaitForOpenBox(const std::string& caption, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    bool answered = false;
    // The box left open is not yet recorded in the list. A later AnswerBoxesUntil with the same
    // caption therefore still finds it as a new one.
    if (const HWND box = AnswerMessageBoxes(answered, &caption)) {
      transcript_.Line("box " + Quoted(caption) + " left open");
      return box;
    }
    // Another box may follow at once, so the next pass starts without a pause.
    if (answered) continue;
    if (const std::optional<DWORD> code = run_.WaitForExit(std::chrono::milliseconds(0))) {
      transcript_.Line("exit " + std::to_string(*code) + " before a box " + Quoted(caption));
      return nullptr;
    }
    std::this_thread::sleep_for(kPoll);
  }
  transcript_.Line("deadline: no box " + Quoted(caption));
  return nullptr;
}

std::vector<Driver::SeenBox> Driver::TakeNewBoxes() {
  // With nine boxes already taken and eleven in the list, this copies the last two. The full list
  // stays as it was for Boxes().
  std::vector<SeenBox> taken(boxes_.begin() + static_cast<std::ptrdiff_t>(boxesTaken_), boxes_.end());
  boxesTaken_ = boxes_.size();
  return taken;
}

std::optional<DWORD> Driver::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    // The end of the program is checked before boxes are answered, and the pause is skipped after
    // an answer, so a chain of closing boxes is worked off quickly.
    if (const std::optional<DWORD> code = run_.WaitForExit(std::chrono::milliseconds(0))) {
      transcript_.Line("exit " + std::to_string(*code));
      return code;
    }
    if (!AnswerMessageBoxes()) std::this_thread::sleep_for(kPoll);
  }
  transcript_.Line("deadline: still running, ended by the driver");
  // Ending the program here keeps a hung run from outliving its scenario; the empty result sets
  // this apart from a real exit code.
  run_.Terminate();
  return std::nullopt;
}

HWND Driver::AnswerMessageBoxes(bool& answered, const std::string* leaveOpen) {
  for (const HWND window : TopLevelWindows(run_.ProcessId())) {
    if (!IsMessageBox(window)) continue;
    // Checked before anything is recorded or pressed. Other boxes met earlier in the same pass
    // have been answered by then, so a handle can come back together with a true `answered`.
    if (leaveOpen != nullptr && RemoteText(window) == *leaveOpen) return window;
    // Text and window state are taken before the click, since afterwards the box is gone and the
    // main window may have appeared or closed.
    const SeenBox box{ReadMessageBox(window), FindMainWindow() != nullptr};
    transcript_.Line("box " + Quoted(box.caption) + ": " + Quoted(box.text));
    boxes_.push_back(box);
    e2e::ClickButton(AnswerButton(window));
    const auto deadline = Clock::now() + kBoxCloseTimeout;
    // Waits for the box to go away, or the next pass would find it again and record and answer it
    // a second time.
    while (::IsWindow(window) && ::IsWindowVisible(window) && Clock::now() < deadline) {
      std::this_thread::sleep_for(kPoll);
    }
    if (::IsWindowVisible(window)) transcript_.Line("deadline: the box stayed open");
    answered = true;
  }
  return nullptr;
}

HWND Driver::AnswerButton(HWND box) {
  // A box with an OK button uses up no answer, so the queue lines up with the questions alone,
  // however many notices come between them.
  if (const HWND ok = ::GetDlgItem(box, IDOK)) {
    transcript_.Line("press OK");
    return ok;
  }
  if (answers_.empty()) {
    transcript_.Line("no answer given for this question: press No");
    return ::GetDlgItem(box, IDNO);
  }
  const Answer answer = answers_.front();
  answers_.pop_front();
  transcript_.Line(answer == Answer::Yes ? "press Yes" : "press No");
  return ::GetDlgItem(box, answer == Answer::Yes ? IDYES : IDNO);
}

HWND Driver::FindMainWindow() const {
  for (const HWND window : TopLevelWindows(run_.ProcessId())) {
    // Other dialogs and message boxes of the program can show at the same time, so the kind of
    // window and the exact caption both have to match.
    if (IsDialogWindow(window) && !IsMessageBox(window) && RemoteText(window) == kMainWindowCaption) return window;
  }
  return nullptr;
}

}  // namespace e2e
