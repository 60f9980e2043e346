/*
 * Reads and drives another process's windows from outside, by window messages and keyboard input.
 * Queries are sent with a deadline, so a hung program gives an empty or failed result instead of
 * blocking the caller. The system carries plain text messages across processes itself, but list
 * view messages hold pointers it does not translate, so those go through memory allocated in the
 * target process. Clicks and closes are posted, not sent, because what they open may be modal.
 * Texts are UTF-16 in the messages and in the ANSI code page for callers.
 */
#include "tests/e2e/remote_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>

namespace e2e {

namespace {

// Tells a message box from other dialogs in IsMessageBox and finds its text in ReadMessageBox.
constexpr int kMessageBoxTextId = 0xFFFF;
constexpr UINT kTextTimeoutMs = 2000;

struct WindowSearch {
  DWORD processId;
  std::vector<HWND> found;
};

// A message sent with a deadline, so that a program that hangs cannot hold up the driver.
bool SendWithDeadline(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& result,
                      UINT timeoutMs = kTextTimeoutMs) {
  // The return value tells only that the window answered; the answer itself is in result, and
  // callers judge it separately. SMTO_ABORTIFHUNG gives up before the deadline on a thread the
  // system already counts as hung.
  return ::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, timeoutMs, &result) != 0;
}

std::wstring Wide(const std::string& text) {
  // MultiByteToWideChar treats a length of 0 as an error, so an empty text never reaches it.
  if (text.empty()) return {};
  std::wstring wide(text.size(), L'\0');
  const int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                           static_cast<int>(wide.size()));
  wide.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return wide;
}

std::string Narrow(const wchar_t* text, std::size_t length) {
  if (length == 0) return {};
  // Two bytes per unit make room for single-byte and double-byte code pages. A text that does not
  // fit makes the conversion fail and comes back empty.
  std::string narrow(length * 2, '\0');
  const int written = ::WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), narrow.data(),
                                            static_cast<int>(narrow.size()), nullptr, nullptr);
  narrow.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  return narrow;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner == search->processId && ::IsWindowVisible(window)) search->found.push_back(window);
  // TRUE keeps the enumeration going, so every matching window is collected, not just the first.
  return TRUE;
}

struct TitleSearch {
  std::string titlePart;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectTitledWindow(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<TitleSearch*>(param);
  // The title as the system keeps it: no message to a program that may be busy.
  wchar_t title[512] = {};
  // A longer title is cut to 511 characters, and the part is sought in what is left.
  const int length = ::GetWindowTextW(window, title, sizeof title / sizeof title[0]);
  const std::string text = Narrow(title, length > 0 ? static_cast<std::size_t>(length) : 0);
  if (::IsWindowVisible(window) && text.find(search->titlePart) != std::string::npos) {
    search->found.push_back(window);
  }
  return TRUE;
}

// Another program's process, for waiting on its end.
class ProcessHandle {
 public:
  // SYNCHRONIZE is for waiting on the process, PROCESS_TERMINATE for ending it when the wait runs
  // out.
  explicit ProcessHandle(DWORD processId) : handle_(::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, processId)) {}
  ~ProcessHandle() {
    if (handle_ != nullptr) ::CloseHandle(handle_);
  }
  ProcessHandle(const ProcessHandle&) = delete;
  ProcessHandle& operator=(const ProcessHandle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

INPUT KeyInput(WORD virtualKey, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  // Without KEYEVENTF_SCANCODE the virtual key decides which key it is; the scan code goes along
  // for programs that look at it.
  input.ki.wVk = virtualKey;
  input.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// Memory of the size asked for in another process, for the messages whose parameters point into
// it; released with the object.
class RemoteMemory {
 public:
  RemoteMemory(DWORD processId, std::size_t size)
      : process_(::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId)),
        address_(process_ != nullptr
                     ? ::VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)
                     : nullptr) {}
  ~RemoteMemory() {
    // MEM_RELEASE requires a size of 0 and frees the whole block.
    if (address_ != nullptr) ::VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_ != nullptr) ::CloseHandle(process_);
  }
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;

  bool Ready() const { return address_ != nullptr; }
  // The address is valid in the other process only: pass it in messages or to Read and Write,
  // never dereference it here.
  char* At(std::size_t offset) const { return static_cast<char*>(address_) + offset; }
  bool Write(std::size_t offset, const void* bytes, std::size_t size) const {
    return ::WriteProcessMemory(process_, At(offset), bytes, size, nullptr) != FALSE;
  }
  bool Read(std::size_t offset, void* bytes, std::size_t size) const {
    return ::ReadProcessMemory(process_, At(offset), bytes, size, nullptr) != FALSE;
  }

 private:
  // Must stay declared before address_, whose initialiser uses it.
  HANDLE process_;
  void* address_;
};

// The remote block: a structure at its start, then room for a text.
constexpr std::size_t kTextOffset = 256;
// Counted in UTF-16 units, terminator included, so the whole block takes 256 + 1024 * 2 = 2304
// bytes.
constexpr std::size_t kTextChars = 1024;

// Writes the request into the remote block, lets the list fill in the text behind it, and copies
// that text back. The structure has this process's layout, so both processes need the same pointer
// size.
std::string RemoteCellText(HWND list, const RemoteMemory& memory, int item, int subItem) {
  LVITEMW cell{};
  cell.iSubItem = subItem;
  cell.pszText = reinterpret_cast<wchar_t*>(memory.At(kTextOffset));
  cell.cchTextMax = kTextChars;
  if (!memory.Write(0, &cell, sizeof cell)) return {};
  DWORD_PTR length = 0;
  if (!SendWithDeadline(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(memory.At(0)),
                        length)) {
    return {};
  }
  wchar_t text[kTextChars] = {};
  if (!memory.Read(kTextOffset, text, sizeof text)) return {};
  // The message returns the text's length; the cap keeps it inside the local buffer.
  return Narrow(text, std::min<std::size_t>(length, kTextChars - 1));
}

std::string RemoteColumnTitle(HWND list, const RemoteMemory& memory, int column) {
  LVCOLUMNW title{};
  title.mask = LVCF_TEXT;
  title.pszText = reinterpret_cast<wchar_t*>(memory.At(kTextOffset));
  title.cchTextMax = kTextChars;
  DWORD_PTR ok = 0;
  if (!memory.Write(0, &title, sizeof title) ||
      !SendWithDeadline(list, LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(memory.At(0)), ok) ||
      ok == 0) {
    return {};
  }
  wchar_t text[kTextChars] = {};
  if (!memory.Read(kTextOffset, text, sizeof text)) return {};
  // LVM_GETCOLUMNW reports success but no length, so wcslen has to find a terminator even in a
  // full buffer.
  text[kTextChars - 1] = L'\0';
  return Narrow(text, std::wcslen(text));
}

int RemoteStringWidth(HWND list, const RemoteMemory& memory, const std::string& text) {
  // The added terminator counts in size(), so it is written too; a text of up to 1023 units fits.
  const std::wstring wide = Wide(text) + L'\0';
  DWORD_PTR width = 0;
  if (wide.size() > kTextChars || !memory.Write(kTextOffset, wide.c_str(), wide.size() * sizeof(wchar_t)) ||
      !SendWithDeadline(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(memory.At(kTextOffset)), width)) {
    return -1;
  }
  return static_cast<int>(width);
}

}  // namespace

// Empty when the remote memory or one of the counts cannot be had. A single cell that cannot be
// read becomes an empty text, so the cells still line up with their columns.
ListViewContents RemoteListView(HWND list) {
  ListViewContents contents;
  DWORD processId = 0;
  ::GetWindowThreadProcessId(list, &processId);
  const RemoteMemory memory(processId, kTextOffset + kTextChars * sizeof(wchar_t));
  if (!memory.Ready()) return contents;
  DWORD_PTR header = 0;
  DWORD_PTR columns = 0;
  DWORD_PTR rows = 0;
  if (!SendWithDeadline(list, LVM_GETHEADER, 0, 0, header) ||
      !SendWithDeadline(reinterpret_cast<HWND>(header), HDM_GETITEMCOUNT, 0, 0, columns) ||
      !SendWithDeadline(list, LVM_GETITEMCOUNT, 0, 0, rows)) {
    return contents;
  }
  for (int column = 0; column < static_cast<int>(columns); ++column) {
    contents.columns.push_back(RemoteColumnTitle(list, memory, column));
    DWORD_PTR width = 0;
    SendWithDeadline(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0, width);
    contents.columnWidths.push_back(static_cast<int>(width));
    // Starts with the title's width; the cells below can only raise it.
    contents.widestText.push_back(RemoteStringWidth(list, memory, contents.columns.back()));
  }
  for (int row = 0; row < static_cast<int>(rows); ++row) {
    // The reference stays valid because no row is added while this one is being filled.
    std::vector<std::string>& cells = contents.rows.emplace_back();
    for (int column = 0; column < static_cast<int>(columns); ++column) {
      cells.push_back(RemoteCellText(list, memory, row, column));
      // A failed measurement is -1 and so never lowers the maximum.
      contents.widestText[column] =
          std::max(contents.widestText[column], RemoteStringWidth(list, memory, cells.back()));
    }
  }
  return contents;
}

std::vector<HWND> TopLevelWindows(DWORD processId) {
  // EnumWindows returns only after its last callback, so a pointer to this local is good
  // throughout.
  WindowSearch search{processId, {}};
  ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<HWND> WindowsTitled(const std::string& titlePart) {
  TitleSearch search{titlePart, {}};
  ::EnumWindows(CollectTitledWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool CloseProgramOf(HWND window, std::chrono::milliseconds timeout) {
  DWORD processId = 0;
  ::GetWindowThreadProcessId(window, &processId);
  // Opened before the close is posted, so that the wait is on this very process even if it ends at
  // once.
  const ProcessHandle process(processId);
  if (process.Get() == nullptr) return false;
  ::PostMessageA(window, WM_CLOSE, 0, 0);
  if (::WaitForSingleObject(process.Get(), static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0) return true;
  ::TerminateProcess(process.Get(), 99);
  ::WaitForSingleObject(process.Get(), 5000);
  // True is kept for a program that ended by itself in time; one that had to be terminated counts
  // as a failure.
  return false;
}

bool IsDialogWindow(HWND window) {
  char className[16] = {};
  ::GetClassNameA(window, className, sizeof className);
  // The system's class for dialogs. A longer class name is cut to 15 characters and still cannot
  // match.
  return std::string(className) == "#32770";
}

// Wide messages throughout: the ANSI ones can overrun the buffer across processes under Wine.
std::string RemoteText(HWND window) {
  // At most 4095 characters come back; a longer text is cut without notice.
  wchar_t buffer[4096] = {};
  DWORD_PTR copied = 0;
  if (!SendWithDeadline(window, WM_GETTEXT, sizeof buffer / sizeof buffer[0], reinterpret_cast<LPARAM>(buffer),
                        copied)) {
    return {};
  }
  return Narrow(buffer, copied);
}

bool SetRemoteText(HWND window, const std::string& text) {
  const std::wstring wide = Wide(text);
  DWORD_PTR result = 0;
  return SendWithDeadline(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), result) && result != 0;
}

int SliderPosition(HWND slider) {
  DWORD_PTR position = 0;
  // -1 means no answer, which can be told from a position only when the slider's range has no
  // negative values.
  if (!SendWithDeadline(slider, TBM_GETPOS, 0, 0, position)) return -1;
  return static_cast<int>(position);
}

bool SelectComboItem(HWND comboBox, const std::string& itemText) {
  DWORD_PTR count = 0;
  if (!SendWithDeadline(comboBox, CB_GETCOUNT, 0, 0, count)) return false;
  for (WPARAM item = 0; item < count; ++item) {
    wchar_t buffer[256] = {};
    DWORD_PTR length = 0;
    // The length must leave room for the terminator. CB_ERR turns into a huge unsigned number and
    // fails the same test.
    if (!SendWithDeadline(comboBox, CB_GETLBTEXTLEN, item, 0, length) || length >= sizeof buffer / sizeof buffer[0] ||
        !SendWithDeadline(comboBox, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(buffer), length)) {
      continue;
    }
    if (Narrow(buffer, length) != itemText) continue;
    DWORD_PTR selected = 0;
    // CB_SETCURSEL returns the index it selected. It does not send the parent a CBN_SELCHANGE.
    return SendWithDeadline(comboBox, CB_SETCURSEL, item, 0, selected) && selected == item;
  }
  return false;
}

bool FocusDialogControl(HWND dialog, HWND control) {
  DWORD_PTR ignored = 0;
  // TRUE says that wParam is a control's handle. The dialog moves the focus itself and keeps its
  // default button right.
  if (!SendWithDeadline(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE, ignored)) return false;
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // A combo box takes the focus into its edit field.
  return ::GetGUIThreadInfo(::GetWindowThreadProcessId(dialog, nullptr), &info) &&
         (info.hwndFocus == control || ::IsChild(control, info.hwndFocus));
}

bool WaitUntilIdle(HWND window, std::chrono::milliseconds timeout) {
  DWORD_PTR ignored = 0;
  // WM_NULL does nothing, so an answer means only that the window's thread is handling messages.
  return SendWithDeadline(window, WM_NULL, 0, 0, ignored, static_cast<UINT>(timeout.count()));
}

bool IsMessageBox(HWND window) { return IsDialogWindow(window) && ::GetDlgItem(window, kMessageBoxTextId) != nullptr; }

MessageBoxContents ReadMessageBox(HWND box) {
  return {RemoteText(box), RemoteText(::GetDlgItem(box, kMessageBoxTextId))};
}

// A sent click would not return until a modal box opened by it was closed.
void ClickButton(HWND button) { ::PostMessageA(button, BM_CLICK, 0, 0); }

// Posts the key to the control with the focus, without bringing the window to the foreground.
void PressKey(HWND topLevel, WORD virtualKey) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  const DWORD thread = ::GetWindowThreadProcessId(topLevel, nullptr);
  const HWND target = ::GetGUIThreadInfo(thread, &info) && info.hwndFocus != nullptr ? info.hwndFocus : topLevel;
  // Goes into bits 16 to 23, above a repeat count of 1; the key-up also sets bits 30 and 31. Esc,
  // scan code 1, gives 0x00010001 and then 0xC0010001.
  const UINT scanCode = ::MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
  ::PostMessageA(target, WM_KEYDOWN, virtualKey, 1 | (scanCode << 16));
  ::PostMessageA(target, WM_KEYUP, virtualKey, 1 | (scanCode << 16) | (1u << 30) | (1u << 31));
}

// SendInput reaches whichever window is in the foreground, so nothing is typed when the window
// cannot be brought there.
bool TypeKey(HWND topLevel, WORD virtualKey) { return ::SetForegroundWindow(topLevel) && TypeKeyAsItIs(virtualKey); }

bool TypeAltKey(HWND topLevel, WORD virtualKey) {
  if (!::SetForegroundWindow(topLevel)) return false;
  // Alt goes down first and up last, so that it is held around the key.
  INPUT inputs[4] = {KeyInput(VK_MENU, false), KeyInput(virtualKey, false), KeyInput(virtualKey, true),
                     KeyInput(VK_MENU, true)};
  return ::SendInput(4, inputs, sizeof(INPUT)) == 4;
}

// Leaves the foreground alone, as an open menu needs: it closes when another window is activated.
bool TypeKeyAsItIs(WORD virtualKey) {
  INPUT inputs[2] = {KeyInput(virtualKey, false), KeyInput(virtualKey, true)};
  return ::SendInput(2, inputs, sizeof(INPUT)) == 2;
}

HWND ShownPopupMenu(DWORD processId) {
  for (const HWND window : TopLevelWindows(processId)) {
    char className[16] = {};
    ::GetClassNameA(window, className, sizeof className);
    // The system's class for popup menus.
    if (std::string(className) == "#32768") return window;
  }
  return nullptr;
}

void CloseWindow(HWND topLevel) { ::PostMessageA(topLevel, WM_SYSCOMMAND, SC_CLOSE, 0); }

}  // namespace e2e
