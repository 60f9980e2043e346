#pragma once
// The data files and settings the fault tests apply.
#include <string>

#include "settings/durodivavu_settings.h"
#include "tests/support/game_data.h"

namespace fault {

// A game with the add-on and a few constants of each category.
const testdata::GameData& OriginalGame();
// A new version of it: another size, other constants, other values.
const testdata::GameData& UpdatedGame();

// Every percentage away from 100 and the direct constants away from the game's values.
DurodivavuSettings AppliedSettings(const std::string& installDir);

}  // namespace fault
