#pragma once
// The window's own commands in its menu bar and at the end of its system menu, found by their
// texts and chosen as the menus do.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/main_dialog_run.h"

// The system menu's texts; the Game menu's are the same with their mnemonics.
inline constexpr const char* kPreviewItemText = "Preview Apply...";
inline constexpr const char* kStatusItemText = "Show the game's state...";
inline constexpr const char* kRestoreItemText = "Restore the game's original Varnok.dat...";

inline std::string MenuItemText(HMENU menu, UINT position) {
  char text[256] = {};
  ::GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

// The id of the menu's item of that text; 0 when there is none.
inline UINT IdOfMenuItem(HMENU menu, const std::string& text) {
  const int count = menu != nullptr ? ::GetMenuItemCount(menu) : 0;
  for (int position = 0; position < count; ++position) {
    if (MenuItemText(menu, static_cast<UINT>(position)) == text) return ::GetMenuItemID(menu, position);
  }
  return 0;
}

inline WPARAM IdOfSystemMenuItem(HWND window, const std::string& text) {
  return IdOfMenuItem(::GetSystemMenu(window, FALSE), text);
}

// As choosing the item does.
inline void ChooseSystemMenuItem(MainDialog& d, const std::string& text) {
  const WPARAM id = IdOfSystemMenuItem(d.m_hWnd, text);
  ASSERT_NE(id, 0u) << "no item " << text;
  d.SendMessage(WM_SYSCOMMAND, id);
}

// The pop-up menu of the menu bar at `position` (0: Game, 1: Help).
inline HMENU MenuBarPopup(HWND window, int position) { return ::GetSubMenu(::GetMenu(window), position); }

// As choosing the item of the bar's pop-up does: its text as the menu shows it, with its mnemonic.
inline void ChooseMenuBarItem(MainDialog& d, int popup, const std::string& text) {
  const UINT id = IdOfMenuItem(MenuBarPopup(d.m_hWnd, popup), text);
  ASSERT_NE(id, 0u) << "no item " << text;
  d.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}
