#pragma once
#include <windows.h>

namespace wingui {

// Moves a window to the middle of the work area (the screen less the taskbar and docked bars) of
// the monitor it is on, the primary one when it is on none. A window larger than the work area
// keeps its top-left corner in it, so that its caption stays within reach.
void CentreInWorkArea(HWND window);

// Moves a window to the middle of another (a box over the window it belongs to), then into the
// work area of the other's monitor as far as it fits: a window near a screen's edge does not push
// the first out of sight, and one larger than the work area keeps its top-left corner in it.
void CentreOverWindow(HWND window, HWND over);

}  // namespace wingui
