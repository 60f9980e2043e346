#pragma once
#include <windows.h>

namespace wingui {

// Moves a window to the middle of the work area (the screen less the taskbar and docked bars) of
// the monitor it is on, the primary one when it is on none. A window larger than the work area
// keeps its top-left corner in it, so that its caption stays within reach.
void CentreInWorkArea(HWND window);

}  // namespace wingui
