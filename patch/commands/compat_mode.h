#pragma once
#include <cstdint>

// Set afresh by every Apply and Import from the data file's size: 1 for the base game without
// the add-on, which holds a reduced set of constants. 0 at process start; never saved.
extern std::uint8_t g_bCompatMode;
