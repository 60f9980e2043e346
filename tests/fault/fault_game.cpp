/*
 * Supplies two generated games that differ in size and in their number of constants, and one set
 * of settings to apply to them.
 */
#include "tests/fault/fault_game.h"

namespace fault {
namespace {

testdata::GameData Game(std::size_t size, int constants) {
  testdata::GameDataOptions options;
  options.size = size;
  options.spells = constants;
  // Four more weapons than spells or quests: 8 constants give 12 weapons, 10 give 14.
  options.weapons = constants + 4;
  options.quests = constants;
  options.fillerSymbols = 60;
  return testdata::GenerateGameData(options);
}

}  // namespace

const testdata::GameData& OriginalGame() {
  // Generated on the first call and shared by later ones, so the reference stays valid between
  // tests.
  static const testdata::GameData game = Game(7'000'000, 8);
  return game;
}

const testdata::GameData& UpdatedGame() {
  static const testdata::GameData game = Game(7'000'512, 10);
  return game;
}

DurodivavuSettings AppliedSettings(const std::string& installDir) {
  DurodivavuSettings s;
  s.m_strInstallDir = installDir;
  s.m_nSkillPoints = 25;
  s.m_nHealthPoints = 40;
  s.m_nXpPerKill = 300;
  s.m_nQuestXp = 150;
  s.m_nMinAttributes = 70;
  s.m_nWeaponDamage = 109;
  s.m_nScrollMana = 9;
  s.m_nRuneMana = 33;
  s.m_nRuneDamage = 250;
  s.m_strTradeMultiplier = "0.5";
  s.m_bModifyNpcRunes = 1;
  return s;
}

}  // namespace fault
