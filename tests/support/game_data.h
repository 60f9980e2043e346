#pragma once
// A data file of realistic shape: a large symbol table of upper-case names with every constant
// category the patcher touches, several hundred constants in each index category, decoys among
// them, and bytecode up to the requested size.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testdata {

struct GameDataOptions {
  std::size_t size = 8u << 20;
  int spells = 300;         // SPL_DAMAGE_ and SPL_COST_ constants each
  int weapons = 400;        // CONDITION_ and DAMAGE_ pairs
  int quests = 300;         // XP_ constants after TOPIC_MYCREW
  int fillerSymbols = 40000;
};

struct GameData {
  std::vector<unsigned char> bytes;
  std::map<std::string, std::int32_t> valuePositions;  // by full constant name
  std::map<std::string, std::uint16_t> originals;      // 16-bit value of every integer constant
  // The constants each index records, by full name, in file order.
  std::vector<std::string> spellDamage, specialSpells, runeCost, questXp, weaponCondition, weaponDamage;
};

GameData GenerateGameData(const GameDataOptions& options = {});

// Just large enough for the add-on's data file (7,000,000 bytes), with 40 constants in each index
// category: quick to generate, and generated once per process.
const GameData& SmallGameData();
// An update of that game: a spell added, other constants and values in every category, 7,100,000
// bytes; generated once per process.
const GameData& UpdatedSmallGameData();

}  // namespace testdata
