#pragma once
#include <optional>
#include <string>

namespace wingui {

// A value of the program file's own version block ("ProductName", "FileVersion", ...), in its
// first language; nullopt when the file has no version block or the block no such value.
std::optional<std::string> ProgramVersionValue(const char* name);

}  // namespace wingui
