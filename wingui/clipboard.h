#pragma once
#include <windows.h>

#include <string>

namespace wingui {

// Puts the text on the clipboard in place of what it held, as the system's ANSI text. False when
// the clipboard could not be opened (another program holds it) or the text not stored.
bool CopyTextToClipboard(HWND owner, const std::string& text);

}  // namespace wingui
