/*
 * Generates the game data once, on the first call, and hands out the same constant object for the
 * rest of the process.
 */
#include "tests/fuzz/seed_game_data.h"

namespace fuzz {

const testdata::GameData& SeedGameData() {
  static const testdata::GameData game = [] {
    testdata::GameDataOptions options;
    options.size = 0;
    options.spells = 12;
    options.weapons = 14;
    options.quests = 12;
    options.fillerSymbols = 24;
    return testdata::GenerateGameData(options);
  }();
  return game;
}

}  // namespace fuzz
