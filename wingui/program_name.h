#pragma once
#include <string>

// The program file's name without its folder and extension: the caption of a box that has none.
std::string ProgramBaseName();
