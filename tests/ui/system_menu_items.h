#pragma once
// The window's own items of its system menu, found by their texts and chosen as the menu does.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/main_dialog_run.h"

inline constexpr const char* kRestoreItemText = "Restore the game's original Varnok.dat...";
inline constexpr const char* kStatusItemText = "Show the game's state...";
inline constexpr const char* kPreviewItemText = "Preview Apply...";

inline std::string MenuItemText(HMENU menu, UINT position) {
  char text[256] = {};
  ::GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

// The id of the system menu's item of that text; 0 when there is none.
inline WPARAM IdOfSystemMenuItem(HWND window, const std::string& text) {
  const HMENU menu = ::GetSystemMenu(window, FALSE);
  const int count = menu != nullptr ? ::GetMenuItemCount(menu) : 0;
  for (int position = 0; position < count; ++position) {
    if (MenuItemText(menu, static_cast<UINT>(position)) == text) return ::GetMenuItemID(menu, position);
  }
  return 0;
}

// As choosing the item does.
inline void ChooseSystemMenuItem(MainDialog& d, const std::string& text) {
  const WPARAM id = IdOfSystemMenuItem(d.m_hWnd, text);
  ASSERT_NE(id, 0u) << "no item " << text;
  d.SendMessage(WM_SYSCOMMAND, id);
}
