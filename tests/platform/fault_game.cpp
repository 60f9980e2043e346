/*
 * Generates three sets of game data through one helper, each on first use and then kept for the
 * whole run, so every caller shares the same constant object.
 */
#include "tests/platform/fault_game.h"

namespace fault {
namespace {

testdata::GameData Game(std::size_t size, int constants) {
  testdata::GameDataOptions options;
  options.size = size;
  options.spells = constants;
  // For 8 constants: 8 spells, 12 weapons, 8 quests.
  options.weapons = constants + 4;
  options.quests = constants;
  options.fillerSymbols = 60;
  return testdata::GenerateGameData(options);
}

}  // namespace

const testdata::GameData& OriginalGame() {
  static const testdata::GameData game = Game(7'000'000, 8);
  return game;
}

const testdata::GameData& SameSizeUpdate() {
  static const testdata::GameData game = Game(7'000'000, 9);
  return game;
}

const testdata::GameData& UpdatedGame() {
  static const testdata::GameData game = Game(7'000'512, 10);
  return game;
}

}  // namespace fault
