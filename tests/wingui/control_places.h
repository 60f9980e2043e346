#pragma once
// Where a dialog's controls stand, for telling that they kept their places.
#include <windows.h>

#include <map>
#include <vector>

// Left, top, right and bottom of every control in the dialog's client area, by its id.
inline std::map<int, std::vector<LONG>> ControlPlaces(HWND dialog) {
  std::map<int, std::vector<LONG>> places;
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    places[::GetDlgCtrlID(child)] = {rect.left, rect.top, rect.right, rect.bottom};
  }
  return places;
}
