#pragma once
// A dialog's message map: a table of the messages and control notifications it handles, searched
// in order before the dialog base's own handling. A derived dialog overrides CDialog::OnMessage
// and passes its table to DispatchMessageMap:
//
//   static constexpr MessageMapEntry<CMyDlg> kMap[] = {
//       MapWmPaint(&CMyDlg::OnPaint),
//       MapBnClicked(IDC_APPLY, &CMyDlg::OnApply),
//   };
//   return DispatchMessageMap(*this, kMap, {message, wParam, lParam}, result);
//
// A system command the map does not name (Close, Move, ...) is left to the dialog manager.
#include <windows.h>

#include <cstddef>

#include "common/check.h"

namespace wingui {

template <class TDialog>
struct MessageMapEntry {
  UINT message = 0;
  WORD notifyCode = 0;  // WM_COMMAND only
  WORD controlId = 0;   // WM_COMMAND only
  void (TDialog::*onEvent)() = nullptr;
  void (TDialog::*onScroll)(UINT nSBCode, UINT nPos, HWND hScrollBar) = nullptr;
  HCURSOR (TDialog::*onQueryDragIcon)() = nullptr;
  WPARAM systemCommand = 0;  // WM_SYSCOMMAND only
};

template <class TDialog>
constexpr MessageMapEntry<TDialog> MapWmPaint(void (TDialog::*handler)()) {
  return {WM_PAINT, 0, 0, handler, nullptr, nullptr};
}

template <class TDialog>
constexpr MessageMapEntry<TDialog> MapWmQueryDragIcon(HCURSOR (TDialog::*handler)()) {
  return {WM_QUERYDRAGICON, 0, 0, nullptr, nullptr, handler};
}

// F1, in the dialog or in any of its controls or boxes.
template <class TDialog>
constexpr MessageMapEntry<TDialog> MapWmHelp(void (TDialog::*handler)()) {
  return {WM_HELP, 0, 0, handler, nullptr, nullptr};
}

// A message of the program's own (WM_APP and above), such as one it posts to itself.
template <class TDialog>
constexpr MessageMapEntry<TDialog> MapMessage(UINT message, void (TDialog::*handler)()) {
  if (message < WM_APP) durodivavu::InvariantBroken(__builtin_FILE(), __builtin_LINE());
  return {message, 0, 0, handler, nullptr, nullptr};
}

// The source is the slider or scroll bar that sent the message.
template <class TDialog>
constexpr MessageMapEntry<TDialog> MapWmHScroll(void (TDialog::*handler)(UINT, UINT, HWND)) {
  return {WM_HSCROLL, 0, 0, nullptr, handler, nullptr};
}

// An item the dialog added to its system menu. Its id lies below SC_SIZE (0xF000) with the low
// four bits clear: the system uses those bits itself and they are not compared.
template <class TDialog>
constexpr MessageMapEntry<TDialog> MapWmSysCommand(WPARAM commandId, void (TDialog::*handler)()) {
  // In a constant map, an id the system could take for its own does not compile.
  if (commandId == 0 || commandId >= SC_SIZE || (commandId & 0xF) != 0) {
    durodivavu::InvariantBroken(__builtin_FILE(), __builtin_LINE());
  }
  return {WM_SYSCOMMAND, 0, 0, handler, nullptr, nullptr, commandId};
}

template <class TDialog>
constexpr MessageMapEntry<TDialog> MapCommand(WORD notifyCode, WORD controlId, void (TDialog::*handler)()) {
  return {WM_COMMAND, notifyCode, controlId, handler, nullptr, nullptr};
}

template <class TDialog>
constexpr MessageMapEntry<TDialog> MapBnClicked(WORD controlId, void (TDialog::*handler)()) {
  return MapCommand(BN_CLICKED, controlId, handler);
}

template <class TDialog>
constexpr MessageMapEntry<TDialog> MapEnChange(WORD controlId, void (TDialog::*handler)()) {
  return MapCommand(EN_CHANGE, controlId, handler);
}

template <class TDialog>
constexpr MessageMapEntry<TDialog> MapEnKillFocus(WORD controlId, void (TDialog::*handler)()) {
  return MapCommand(EN_KILLFOCUS, controlId, handler);
}

// A message as the dialog procedure is given it.
struct WindowMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Runs the first entry that matches; false when none does. `result` receives what the dialog
// procedure returns for the message (the icon for WM_QUERYDRAGICON, else 0).
template <class TDialog, std::size_t N>
bool DispatchMessageMap(TDialog& dialog, const MessageMapEntry<TDialog> (&map)[N], const WindowMessage& given,
                        INT_PTR& result) {
  const auto [message, wParam, lParam] = given;
  for (const MessageMapEntry<TDialog>& entry : map) {
    if (entry.message != message) continue;
    if (message == WM_COMMAND && (HIWORD(wParam) != entry.notifyCode || LOWORD(wParam) != entry.controlId)) continue;
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) != entry.systemCommand) continue;
    result = 0;
    if (entry.onScroll != nullptr) {
      (dialog.*entry.onScroll)(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
    } else if (entry.onQueryDragIcon != nullptr) {
      result = reinterpret_cast<INT_PTR>((dialog.*entry.onQueryDragIcon)());
    } else {
      (dialog.*entry.onEvent)();
    }
    return true;
  }
  return false;
}

}  // namespace wingui
