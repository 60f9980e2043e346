#pragma once
// Drives the program from outside as a player would: waits for its window, reads and answers its
// message boxes (OK, or for a question the answer given beforehand), presses its buttons and keys,
// and waits for it to end. Every wait has a deadline; every event goes into the transcript.
#include <windows.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/program_run.h"
#include "tests/e2e/remote_window.h"
#include "tests/e2e/transcript.h"

namespace e2e {

inline constexpr const char* kMainWindowCaption = "Varnok II - AotW Durodivavu";

enum class Answer { Yes, No };

// The window's own items at the end of its system menu, counted from the end.
inline constexpr int kPreviewItemFromEnd = 3;  // "Preview Apply..."
inline constexpr int kStatusItemFromEnd = 2;   // "Show the game's state..."
inline constexpr int kRestoreItemFromEnd = 1;  // "Restore the game's original Varnok.dat..."

class Driver {
 public:
  Driver(std::string programPath, std::string workingDirectory, Transcript& transcript);

  bool Start();
  // Answers every message box that appears on the way. False at the deadline.
  bool WaitForMainWindow(std::chrono::milliseconds timeout);
  HWND MainWindow() const { return mainWindow_; }

  // Returns at once: what the click starts is met by the next wait.
  void ClickButton(int controlId);
  // Into the control that has the focus; what the key starts is met by the next wait.
  void PressKey(WORD virtualKey, const char* keyName);
  // From the keyboard, into the main window made the foreground window. False when the key could
  // not be sent.
  bool TypeKey(WORD virtualKey, const char* keyName);
  void CloseWindow();
  // From the keyboard: Alt+Space opens the main window's system menu, Up moves from its first item
  // round to its last and on towards its first, Enter chooses the item `fromEnd` items from the
  // end (1: the last). What the item starts is met by the next wait. False when the menu did not
  // show by the deadline or a key could not be sent.
  bool ChooseSystemMenuItem(int fromEnd, std::chrono::milliseconds timeout);
  // From the keyboard: Alt and the menu's mnemonic open that menu of the main window's menu bar,
  // the item's mnemonic chooses the item. What the item starts is met by the next wait. False when
  // the menu did not show by the deadline or a key could not be sent.
  bool ChooseMenuBarItem(char menuMnemonic, char itemMnemonic, std::chrono::milliseconds timeout);

  // How the next questions (boxes with Yes and No) are answered, in order. A question with no
  // answer left is answered No.
  void AnswerQuestions(std::initializer_list<Answer> answers);

  // Controls of the main window, each answered within a deadline; false when one was not.
  // Typing into an edit: its change notification has run when this returns.
  bool SetText(int controlId, const std::string& text);
  std::string Text(int controlId);
  // -1 when the slider did not answer.
  int SliderPosition(int controlId);
  bool SelectListItem(int controlId, const std::string& itemText);
  bool Focus(int controlId);
  // The main window as the screen shows it, as a BMP file.
  bool SaveWindowImage(const std::string& bmpPath);

  // Answers every message box on the way until one with this caption has been answered and the
  // program is ready for input again. False at the deadline, or when the program ends first.
  bool AnswerBoxesUntil(const std::string& caption, std::chrono::milliseconds timeout);

  // Answers every message box on the way until the program shows a dialog of its own with this
  // caption, other than a message box and the main window; nullptr at the deadline, or when the
  // program ends first.
  HWND WaitForDialog(const std::string& caption, std::chrono::milliseconds timeout);
  // Answers every message box on the way until one with this caption shows, and leaves that one
  // open (for a look at it); the next wait answers it. nullptr at the deadline.
  HWND WaitForOpenBox(const std::string& caption, std::chrono::milliseconds timeout);

  // A visible top-level window of any program whose title holds `titlePart`, such as a viewer
  // the program started; nullptr when none shows by the deadline.
  HWND WaitForWindowTitled(const std::string& titlePart, std::chrono::milliseconds timeout);

  // Answers every message box on the way. At the deadline the program is ended and the result is
  // nullopt.
  std::optional<DWORD> WaitForExit(std::chrono::milliseconds timeout);

  struct SeenBox : MessageBoxContents {
    bool mainWindowShowing;  // when the box appeared
  };
  // Every message box answered so far, in order.
  const std::vector<SeenBox>& Boxes() const { return boxes_; }
  // The boxes answered since the last call.
  std::vector<SeenBox> TakeNewBoxes();

 private:
  // Waits for a pop-up menu of the program to show; false at the deadline.
  bool WaitForPopupMenu(std::chrono::milliseconds timeout, const char* which);
  // Answers the boxes showing now, but one with the caption `leaveOpen` (when given), which it
  // returns; true in `answered` when it answered one.
  HWND AnswerMessageBoxes(bool& answered, const std::string* leaveOpen);
  bool AnswerMessageBoxes() {
    bool answered = false;
    AnswerMessageBoxes(answered, nullptr);
    return answered;
  }
  // The button that answers the box: OK, or for a question the next answer.
  HWND AnswerButton(HWND box);
  HWND FindMainWindow() const;

  std::string programPath_;
  std::string workingDirectory_;
  Transcript& transcript_;
  ProgramRun run_;
  HWND mainWindow_ = nullptr;
  std::vector<SeenBox> boxes_;
  std::size_t boxesTaken_ = 0;
  std::deque<Answer> answers_;
};

}  // namespace e2e
