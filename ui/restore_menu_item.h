#pragma once
// The item of the window's system menu that puts the game's original Varnok.dat back.
#include <windows.h>

// Among the ids the system leaves to a program: below SC_SIZE, the low four bits clear.
inline constexpr WPARAM kRestoreOriginalCommandId = 0x0010;
