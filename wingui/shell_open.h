#pragma once
#include <windows.h>

#include <string>

namespace wingui {

enum class ShellOpenResult { Opened, NoAssociatedProgram, Failed };

// Opens a file with the program the system associates with its kind ("open" on it, as a double
// click in the file manager does). Where the system could not start one, it may have told the
// user why.
ShellOpenResult OpenWithAssociatedProgram(HWND owner, const std::string& path);

// Starts a program, found as the shell finds one (its folder, the system's, the path), with the
// file as its one argument. False when it could not be started.
bool OpenWithProgram(HWND owner, const char* program, const std::string& path);

}  // namespace wingui
