/*
 * Runs ClampSettings on a settings struct in place and checks what is left in it. One test feeds a
 * single field a table of values; the other pushes numbers past their upper and then their lower
 * limits and compares whole structs, so a changed text or flag fails it too.
 */
#include "settings/clamp_settings.h"

#include <gtest/gtest.h>

using namespace durodivavu;

namespace {

TEST(ClampSettings, ExperiencePerKillBecomesAMultipleOfTenUpTo2550) {
  // Rounding goes down, not to the nearest ten: 15 gives 10 and 2555 gives 2550. Below zero the
  // limit wins, so -15 ends at 0.
  const std::pair<int, int> cases[] = {{105, 100}, {15, 10},     {255, 250},   {2555, 2550}, {2560, 2550},
                                       {2565, 2550}, {3000, 2550}, {9999, 2550}, {1500, 1500}, {-15, 0},
                                       {0, 0}};
  for (auto [given, applied] : cases) {
    DurodivavuSettings s;
    s.m_nXpPerKill = given;
    ClampSettings(s);
    EXPECT_EQ(s.m_nXpPerKill, applied) << given;
  }
}

TEST(ClampSettings, HoldsEveryNumberToItsLimits) {
  DurodivavuSettings high;
  high.m_nSkillPoints = high.m_nHealthPoints = high.m_nScrollMana = 256;
  high.m_nQuestXp = high.m_nMinAttributes = high.m_nWeaponDamage = high.m_nRuneMana = high.m_nRuneDamage = 1001;
  ClampSettings(high);
  EXPECT_EQ(high.m_nSkillPoints, 255);
  EXPECT_EQ(high.m_nHealthPoints, 255);
  EXPECT_EQ(high.m_nScrollMana, 255);
  for (int v : {high.m_nQuestXp, high.m_nMinAttributes, high.m_nWeaponDamage, high.m_nRuneMana, high.m_nRuneDamage}) {
    EXPECT_EQ(v, 1000);
  }

  DurodivavuSettings atLimit = high;
  ClampSettings(atLimit);
  EXPECT_EQ(atLimit, high);

  DurodivavuSettings low;
  low.m_nSkillPoints = low.m_nHealthPoints = low.m_nXpPerKill = low.m_nQuestXp = low.m_nMinAttributes =
      low.m_nWeaponDamage = low.m_nScrollMana = low.m_nRuneMana = low.m_nRuneDamage = -5;
  low.m_strInstallDir = "C:\\Games";
  low.m_strTradeMultiplier = "0.3";
  low.m_bModifyNpcRunes = 1;
  ClampSettings(low);
  // The numbers keep their initial values here, so each lower limit must equal what a new struct
  // starts with.
  DurodivavuSettings expected;
  expected.m_strInstallDir = "C:\\Games";
  expected.m_strTradeMultiplier = "0.3";
  expected.m_bModifyNpcRunes = 1;
  EXPECT_EQ(low, expected);
}

}  // namespace
