#pragma once
// Menus built at run time from tables of items, so that they need nothing in the program's
// resources: a window's menu bar, and items added to its system menu.
#include <windows.h>

#include <span>
#include <string>

namespace wingui {

struct MenuItem {
  UINT id;
  // A '&' marks the next letter as the item's mnemonic ("&&" is a '&' itself); a tab comes before
  // the key shown at the right, such as "F1".
  const char* text;
};

struct MenuBarEntry {
  const char* title;  // with its mnemonic, as an item's text
  std::span<const MenuItem> items;
};

// An item's text without its mnemonic marks and without the key after a tab: the system menu's
// items show no mnemonic of their own.
std::string PlainMenuText(const char* text);

// The bar's pop-up menus in order; nullptr when the system could not make them. The caller
// destroys a bar that is not attached to a window.
HMENU CreateMenuBar(std::span<const MenuBarEntry> entries);

// Puts the bar under the window's caption and grows the window by the bar's height, so that its
// client area, and every control in it, keeps its size and place. The window owns the bar from
// then on and destroys it with itself. False, the window as it was, when the bar was not taken.
bool AttachMenuBar(HWND window, HMENU bar);

// Appends a separator and the items, with their plain texts, to the window's system menu. Each id
// must lie below SC_SIZE with its low four bits clear: the system takes the others for its own.
void AppendToSystemMenu(HWND window, std::span<const MenuItem> items);

}  // namespace wingui
