#pragma once
#include <string>

namespace wingui {

// The program file's name without its folder and extension: the caption of a box that has none.
std::string ProgramBaseName();

}  // namespace wingui
