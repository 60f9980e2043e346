/*
 * Builds a synthetic data file together with the record of what a test should find in it. A
 * generator feeds symbols to a builder in a fixed order and notes names and 16-bit values as it
 * goes; bytes and value positions come from the builder at the end. Most constants take their
 * value from one running counter, so adding or moving a group changes the values of later groups
 * that draw from it.
 */
#include "tests/support/game_data.h"

#include <array>

#include "tests/support/script_data_builder.h"

using namespace durodivavu;

namespace testdata {
namespace {

// Names without X, so no filler forms "XP_"; none is a prefix of another category's names.
const std::array<const char*, 12> kNpcNames = {"GORN", "DIEGO", "MILTEN", "LESTER", "VATRAS", "LARES",
                                               "CORD", "TORLOF", "BENNET", "HAKON", "ONAR", "PEDRO"};

class Generator {
 public:
  explicit Generator(const GameDataOptions& options) : options_(options) {}

  // The order of the calls below is the order of symbols in the file, which the name lists rely
  // on. An object serves one run, since the result is moved out.
  GameData Run() {
    Fillers(options_.fillerSymbols / 4, "DIA");
    b_.Strings("TXT_DECOYS", {"SPL_DAMAG and CONDITIO are fragments", "TRADE_VALUE", "LP_PER LEVEL",
                              "the DAMAGE of BELIAR"});
    Constant("LP_PER_LEVEL", 10);
    Constant("HP_PER_LEVEL", 12);
    Constant("XP_PER_VICTORY", 10);
    b_.Float("TRADE_VALUE_MULTIPLIER", {0x9A, 0x99, 0x19, 0x3E});
    Constant("LP_PER_LEVEL_BONUS", 300);  // begins with a direct constant's name

    // Mana costs: a few before SPL_COST_SCROLL, which only compatibility mode indexes.
    Constant("SPL_COST_LIGHT", 5);
    Constant("SPL_COST_HEAL", 10);
    Constant("SPL_COST_SCROLL", 5);
    Spells("SPL_COST_", data_.runeCost, {"BREATHOFDEATH", "SHRINK"});
    Fillers(options_.fillerSymbols / 4, "INFO");

    Spells("SPL_DAMAGE_", data_.spellDamage, {"INSTANTFIRESTORM", "CHARGEFIREBALL"});
    for (const char* name : {"SPL_FREEZE_DAMAGE", "SPL_ZAPPED_DAMAGE_PER_SEC", "SPL_MAGICBURN_DAMAGE_PER_SEC",
                             "SPL_MAGICBURNSHORT_DAMAGE_PER_SEC", "SPL_INFLATE_DAMAGE", "SPL_PYRO_DAMAGE_PER_SEC",
                             "SPL_SUCKENERGY_DAMAGE", "SPL_SWARM_DAMAGE", "SPL_WHIRLWIND_DAMAGE"}) {
      // The list's size before the push sets the value: 20 for the first name, 35 for the second,
      // 140 for the ninth.
      Constant(name, static_cast<std::int32_t>(20 + data_.specialSpells.size() * 15));
      data_.specialSpells.push_back(name);
    }

    Weapons();
    Fillers(options_.fillerSymbols / 4, "ITMW");

    b_.Strings("TOPIC_MYCREW", {"My crew"});
    Quests();
    b_.Strings("TXT_AFTER_QUESTS", {std::string(300, 'q')});
    // Takes what the divisions by four left over: of 1003 fillers, the three earlier calls add 250
    // each and this one 253.
    Fillers(options_.fillerSymbols - 3 * (options_.fillerSymbols / 4), "ZS");

    data_.bytes = b_.Build(options_.size);
    data_.valuePositions = b_.ValuePositions();
    return std::move(data_);
  }

 private:
  void Constant(const std::string& name, std::int32_t value) {
    b_.Int(name, value);
    // Keeps the low 16 bits, so 70000 would be noted as 4464. A name added twice keeps its first
    // value, matching the builder's first position.
    data_.originals.emplace(name, static_cast<std::uint16_t>(value & 0xFFFF));
  }

  // Values cycle through ones whose low byte looks like a line end or an end-of-file mark.
  std::int32_t NextValue() {
    static constexpr std::array<std::int32_t, 8> kValues = {10, 13, 26, 0x0D0A, 45, 120, 350, 1850};
    const std::size_t n = counter_++;
    // Draw 0 gives 10, draw 8 gives 11 and draw 24 is back at 10. No draw yields 100, the value
    // kept for reference constants.
    return kValues[n % kValues.size()] + static_cast<std::int32_t>(n / kValues.size() % 3);
  }

  // Adds the constants of one prefix with the two references in the middle: for 40 spells, 38
  // plain names are made and the references land at places 19 and 20, counted from 0. Fewer than 5
  // spells still give 5 constants.
  void Spells(const std::string& prefix, std::vector<std::string>& list, std::vector<std::string> references) {
    std::vector<std::string> names = {"CONCUSSIONBOLT", "DEATHBOLT", "DEATHBALL"};  // mainly NPCs'
    for (int i = 0; static_cast<int>(names.size()) < options_.spells - 2; ++i) {
      names.push_back("SPELL" + std::to_string(i) + (i % 5 == 0 ? "_SHORT" : ""));
    }
    names.insert(names.begin() + static_cast<long>(names.size() / 2), references.begin(), references.end());
    for (const std::string& name : names) {
      bool reference = name == references[0] || name == references[1];
      Constant(prefix + name, reference ? 100 : NextValue());
      list.push_back(prefix + name);
    }
  }

  // Beliar's weapons get a damage but no condition, so 40 weapons give 43 damage names and 40
  // condition names.
  void Weapons() {
    // Damage of Beliar's weapons comes first: the weapon damage index lists them before the rest.
    for (const char* name : {"BELIARW_RAVEN", "BELIARW_1H_01", "BELIARW_2H_01"}) {
      Constant(std::string("DAMAGE_") + name, NextValue());
      data_.weaponDamage.push_back(std::string("DAMAGE_") + name);
    }
    std::vector<std::string> names = {"STREITKOLBEN", "SPECIAL_2H_4", "BLESSED_2H_3", "BAUMACE", "BAUMACE_HEAVY",
                                      "MISCSWORD", "MISC2HSWORD", "ORKSCHWERT", "ORK_AXE"};
    for (int i = 0; static_cast<int>(names.size()) < options_.weapons; ++i) {
      names.push_back((i % 2 ? "SWORD_" : "BOW_") + std::to_string(i));
    }
    for (const std::string& name : names) {
      bool reference = name == "STREITKOLBEN" || name == "SPECIAL_2H_4" || name == "BLESSED_2H_3";
      Constant("CONDITION_" + name, reference ? 100 : NextValue());
      data_.weaponCondition.push_back("CONDITION_" + name);
      Constant("DAMAGE_" + name, reference ? 100 : NextValue());
      data_.weaponDamage.push_back("DAMAGE_" + name);
    }
  }

  // Of 40 quests, 36 are numbered, two are references, and the first two are left out of questXp,
  // which then holds 38. At least 5 quests are needed, so that a numbered name stands before the
  // insertion at place 1.
  void Quests() {
    Constant("XP_FIRSTQUEST", 50);  // the first two are passed over outside compatibility mode
    Constant("XP_SECONDQUEST", 60);
    std::vector<std::string> names;
    for (int i = 0; static_cast<int>(names.size()) < options_.quests - 4; ++i) names.push_back("QUEST" + std::to_string(i));
    names.insert(names.begin() + 1, "MATTEO_GOLD");
    names.insert(names.begin() + static_cast<long>(names.size() / 2), "ADDON_CAVALORN_KILLBRAGO");
    for (const std::string& name : names) {
      bool reference = name == "MATTEO_GOLD" || name == "ADDON_CAVALORN_KILLBRAGO";
      Constant("XP_" + name, reference ? 100 : NextValue());
      data_.questXp.push_back("XP_" + name);
    }
  }

  // The running number keeps names apart within a call, as in DIA_GORN_0 and DIA_GORN_12; the
  // prefix does so between calls.
  void Fillers(int count, const std::string& prefix) {
    for (int i = 0; i < count; ++i) {
      std::string name = prefix + "_" + kNpcNames[static_cast<std::size_t>(i) % kNpcNames.size()] + "_" + std::to_string(i);
      switch (i % 3) {
        case 0: b_.Function(name, static_cast<std::uint32_t>(i * 37)); break;
        case 1: b_.Strings(name, {"Hello, stranger.", "GOLD_AND_ORE"}); break;
        default: b_.IntArray(name, {i, i + 1}); break;
      }
    }
  }

  GameDataOptions options_;
  ScriptDataBuilder b_;
  GameData data_;
  std::size_t counter_ = 0;
};

}  // namespace

GameData GenerateGameData(const GameDataOptions& options) { return Generator(options).Run(); }

// Its 43 spells draw 82 values before the weapons where 40 draw 76, so DAMAGE_BELIARW_RAVEN is 27
// here and 45 in the smaller game.
const GameData& UpdatedSmallGameData() {
  static const GameData game = [] {
    GameDataOptions options;
    options.size = 7'100'000;
    options.spells = 43;
    options.weapons = 46;
    options.quests = 44;
    options.fillerSymbols = 1000;
    return GenerateGameData(options);
  }();
  return game;
}

const GameData& SmallGameData() {
  static const GameData game = [] {
    GameDataOptions options;
    options.size = 7'000'000;
    options.spells = 40;
    options.weapons = 40;
    options.quests = 40;
    options.fillerSymbols = 1000;
    return GenerateGameData(options);
  }();
  return game;
}

}  // namespace testdata
