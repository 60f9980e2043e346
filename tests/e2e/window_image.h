#pragma once
// A picture of a window as it shows on the screen, for looking at a failed run afterwards.
#include <windows.h>

#include <string>

namespace e2e {

// Writes what the screen shows inside the window's rectangle to a 24-bit BMP file. False when the
// screen could not be read or the file not written.
bool SaveWindowImage(HWND window, const std::string& bmpPath);

}  // namespace e2e
