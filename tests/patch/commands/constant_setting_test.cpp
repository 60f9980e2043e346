// Each constant Apply writes is told under the setting that writes it, as the window groups them.
#include "patch/commands/constant_setting.h"

#include <gtest/gtest.h>

#include <string_view>

#include "settings/setting_names.h"

using namespace durodivavu;

namespace {

TEST(SettingOfConstant, NamesTheSettingThatWritesTheConstant) {
  struct Case {
    std::string_view name;
    Setting setting;
  };
  const Case cases[] = {
      {"LP_PER_LEVEL", Setting::SkillPoints},
      {"HP_PER_LEVEL", Setting::HealthPoints},
      {"XP_PER_VICTORY", Setting::XpPerKill},  // a direct value, though it begins as the quest entries do
      {"XP_MATTEO_GOLD", Setting::QuestXp},
      {"TRADE_VALUE_MULTIPLIER", Setting::TradeMultiplier},
      {"CONDITION_ORKSCHWERT", Setting::MinAttributes},  // the conditions have no NPC entries of their own
      {"DAMAGE_STREITKOLBEN", Setting::WeaponDamage},
      {"DAMAGE_ORKSCHWERT", Setting::NpcWeaponDamage},
      {"DAMAGE_BAUMACE", Setting::NpcWeaponDamage},
      {"DAMAGE_BAUMACE2", Setting::WeaponDamage},  // a longer name that merely begins as a listed one
      {"SPL_COST_SCROLL", Setting::ScrollMana},      // a direct value among the runes' costs
      {"SPL_COST_DEATHBOLT", Setting::RuneMana},     // no box for the NPC runes' mana
      {"SPL_COST_BREATHOFDEATH", Setting::RuneMana},
      {"SPL_DAMAGE_INSTANTFIRESTORM", Setting::RuneDamage},
      {"SPL_DAMAGE_DEATHBOLT", Setting::NpcRuneDamage},
      {"SPL_FREEZE_DAMAGE", Setting::RuneDamage},  // a special spell, by its whole name
      {"SPL_FREEZE_TIME", Setting::None},
      {"byte 1234", Setting::None},
  };
  for (const Case& c : cases) EXPECT_EQ(SettingOfConstant(c.name), c.setting) << c.name;
}

}  // namespace
