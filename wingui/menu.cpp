#include "wingui/menu.h"

#include "common/check.h"

namespace wingui {

namespace {

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

// Grows or shrinks the window until its client area is `size` again. A bar that wraps onto a
// second line at the window's width is taller than one line: what the client area lost is
// measured, not computed from the bar's usual height.
void KeepClientSize(HWND window, SIZE size) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    RECT client{};
    RECT frame{};
    if (!::GetClientRect(window, &client) || !::GetWindowRect(window, &frame)) return;
    const int wider = size.cx - Width(client);
    const int taller = size.cy - Height(client);
    if (wider == 0 && taller == 0) return;
    ::SetWindowPos(window, nullptr, 0, 0, Width(frame) + wider, Height(frame) + taller,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace

std::string PlainMenuText(const char* text) {
  std::string plain;
  for (const char* c = text; *c != '\0' && *c != '\t'; ++c) {
    if (*c == '&') {
      if (c[1] != '&') continue;
      ++c;
    }
    plain += *c;
  }
  return plain;
}

HMENU CreateMenuBar(std::span<const MenuBarEntry> entries) {
  const HMENU bar = ::CreateMenu();
  if (bar == nullptr) return nullptr;
  for (const MenuBarEntry& entry : entries) {
    const HMENU popup = ::CreatePopupMenu();
    bool added = popup != nullptr;
    for (const MenuItem& item : entry.items) {
      added = added && ::AppendMenuA(popup, MF_STRING, item.id, item.text);
    }
    // Once appended, the pop-up belongs to the bar and goes with it.
    if (!added || !::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), entry.title)) {
      if (popup != nullptr) ::DestroyMenu(popup);
      ::DestroyMenu(bar);
      return nullptr;
    }
  }
  return bar;
}

bool AttachMenuBar(HWND window, HMENU bar) {
  RECT client{};
  if (!::GetClientRect(window, &client) || !::SetMenu(window, bar)) return false;
  KeepClientSize(window, SIZE{Width(client), Height(client)});
  return true;
}

void AppendToSystemMenu(HWND window, std::span<const MenuItem> items) {
  // The window owns its system menu and destroys it with itself.
  const HMENU menu = ::GetSystemMenu(window, FALSE);
  if (menu == nullptr) return;
  ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  for (const MenuItem& item : items) {
    durodivavu::Check(item.id != 0 && item.id < SC_SIZE && (item.id & 0xF) == 0);
    ::AppendMenuA(menu, MF_STRING, item.id, PlainMenuText(item.text).c_str());
  }
}

}  // namespace wingui
