#pragma once
// Windows of another process, read and worked from outside as a user would.
#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

namespace e2e {

// The visible top-level windows of a process.
std::vector<HWND> TopLevelWindows(DWORD processId);
// The visible top-level windows of every process whose title holds `titlePart`.
std::vector<HWND> WindowsTitled(const std::string& titlePart);
// Asks the window's program to close it, as its close box would, and waits for that program to
// end; ends it when it has not by the deadline. False then, or when it could not be reached.
bool CloseProgramOf(HWND window, std::chrono::milliseconds timeout);

bool IsDialogWindow(HWND window);
// A window's text through WM_GETTEXT, which also reaches the text of another process's edits.
std::string RemoteText(HWND window);
// Replaces a window's text through WM_SETTEXT, as typing would: an edit raises its change
// notification before this returns. False when the window did not answer in time.
bool SetRemoteText(HWND window, const std::string& text);
// The trackbar's position, or -1 when it did not answer in time.
int SliderPosition(HWND slider);
// Selects the combo box's list item of exactly this text; false when there is none.
bool SelectComboItem(HWND comboBox, const std::string& itemText);
// Moves the keyboard focus to a control of a dialog, as the Tab key would.
bool FocusDialogControl(HWND dialog, HWND control);
// Returns once the window's thread has dealt with everything sent before and waits for input
// again; false when it does not do so in time.
bool WaitUntilIdle(HWND window, std::chrono::milliseconds timeout);

// A message box: a dialog whose text is the static control every box carries.
struct MessageBoxContents {
  std::string caption;
  std::string text;
};
bool IsMessageBox(HWND window);
MessageBoxContents ReadMessageBox(HWND box);

// A list view's column titles and its rows' texts, read through memory in the list's own process
// (a list view's messages carry pointers, which no process but its own can follow). Empty when
// the process could not be reached.
struct ListViewContents {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  std::vector<int> columnWidths;  // in pixels
  // Each cell's and title's width in the list's font, as the list measures it, by column.
  std::vector<int> widestText;
};
ListViewContents RemoteListView(HWND list);

// Presses the button as a click would, without waiting for what the click starts.
void ClickButton(HWND button);
// A key press into the window that has the keyboard focus in the window's thread.
void PressKey(HWND topLevel, WORD virtualKey);
// A key press from the keyboard itself, into the foreground window, which this makes the given
// one: the system's own handling of the key runs too (F1 becomes a help request, for one).
bool TypeKey(HWND topLevel, WORD virtualKey);
// Alt and a key from the keyboard, into the given window made the foreground window: Alt+Space
// opens its system menu, Alt and a menu's mnemonic that menu of its menu bar.
bool TypeAltKey(HWND topLevel, WORD virtualKey);
inline bool TypeAltSpace(HWND topLevel) { return TypeAltKey(topLevel, VK_SPACE); }
// A key press from the keyboard into whatever takes keys now, such as an open menu, whose own loop
// has them; the foreground window is left as it is.
bool TypeKeyAsItIs(WORD virtualKey);
// The popup menu a process shows now, as an open system menu is; nullptr when none shows.
HWND ShownPopupMenu(DWORD processId);
// The close box (or the system menu's Close).
void CloseWindow(HWND topLevel);

}  // namespace e2e
