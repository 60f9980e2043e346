#pragma once
// The generated game data the fuzz targets start from: every category, a few constants in each,
// small enough to be a seed input and to be copied for every run.
#include "tests/support/game_data.h"

namespace fuzz {

const testdata::GameData& SeedGameData();

}  // namespace fuzz
