#include "tests/e2e/remote_window.h"

namespace e2e {

namespace {

constexpr int kMessageBoxTextId = 0xFFFF;
constexpr UINT kTextTimeoutMs = 2000;

struct WindowSearch {
  DWORD processId;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner == search->processId && ::IsWindowVisible(window)) search->found.push_back(window);
  return TRUE;
}

}  // namespace

std::vector<HWND> TopLevelWindows(DWORD processId) {
  WindowSearch search{processId, {}};
  ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool IsDialogWindow(HWND window) {
  char className[16] = {};
  ::GetClassNameA(window, className, sizeof className);
  return std::string(className) == "#32770";
}

std::string RemoteText(HWND window) {
  // Wide messages: the ANSI ones can overrun the buffer across processes under Wine.
  wchar_t buffer[4096] = {};
  DWORD_PTR copied = 0;
  if (!::SendMessageTimeoutW(window, WM_GETTEXT, sizeof buffer / sizeof buffer[0], reinterpret_cast<LPARAM>(buffer),
                             SMTO_ABORTIFHUNG, kTextTimeoutMs, &copied)) {
    return {};
  }
  char text[sizeof buffer] = {};
  const int length = ::WideCharToMultiByte(CP_ACP, 0, buffer, static_cast<int>(copied), text, sizeof text, nullptr,
                                           nullptr);
  return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

bool IsMessageBox(HWND window) { return IsDialogWindow(window) && ::GetDlgItem(window, kMessageBoxTextId) != nullptr; }

MessageBoxContents ReadMessageBox(HWND box) {
  return {RemoteText(box), RemoteText(::GetDlgItem(box, kMessageBoxTextId))};
}

void ClickButton(HWND button) { ::PostMessageA(button, BM_CLICK, 0, 0); }

void PressKey(HWND topLevel, WORD virtualKey) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  const DWORD thread = ::GetWindowThreadProcessId(topLevel, nullptr);
  const HWND target = ::GetGUIThreadInfo(thread, &info) && info.hwndFocus != nullptr ? info.hwndFocus : topLevel;
  const UINT scanCode = ::MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
  ::PostMessageA(target, WM_KEYDOWN, virtualKey, 1 | (scanCode << 16));
  ::PostMessageA(target, WM_KEYUP, virtualKey, 1 | (scanCode << 16) | (1u << 30) | (1u << 31));
}

void CloseWindow(HWND topLevel) { ::PostMessageA(topLevel, WM_SYSCOMMAND, SC_CLOSE, 0); }

}  // namespace e2e
