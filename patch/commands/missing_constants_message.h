#pragma once
#include <string>

#include "patch/constants/constant_value.h"

// The texts that tell the player which constants the data file lacked. Names are listed up to
// a handful, then counted, so that a damaged file never produces a box taller than the screen.
std::string MissingIndexedConstantsMessage(const MissingNames& names);
std::string MissingDirectConstantsMessage(const MissingNames& names, bool reading);
