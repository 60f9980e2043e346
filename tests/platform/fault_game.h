#pragma once
// The data files and settings the fault tests apply.
#include "tests/support/game_data.h"

namespace fault {

// A game with the add-on and a few constants of each category.
const testdata::GameData& OriginalGame();
// A new version of it: another size, other constants, other values.
const testdata::GameData& UpdatedGame();
// A new version of the same size: other constants, other values.
const testdata::GameData& SameSizeUpdate();

}  // namespace fault
