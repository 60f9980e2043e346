#pragma once
#include <string>

namespace wingui {

// The program file's full path.
std::string ProgramPath();

// The program file's name without its folder and extension: the caption of a box that has none.
std::string ProgramBaseName();

// The folder the program file lies in, whatever the working directory, without a closing
// backslash.
std::string ProgramFolder();

}  // namespace wingui
