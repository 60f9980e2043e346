/*
 * Checks that ApplyTemplate writes the fields a template has a value for and touches nothing else.
 * Every row starts from the same filled record, changed once by ApplyTemplate and once by hand,
 * and the two whole records are compared, so a stray write to the folder or to the NPC switches
 * fails too.
 */
#include "settings/settings_templates.h"

#include <gtest/gtest.h>

using namespace durodivavu;

namespace {

DurodivavuSettings Filled() {
  DurodivavuSettings s;
  // No row expects 1 in these fields, so a field the template leaves unwritten shows up as a
  // difference.
  s.m_nHealthPoints = s.m_nSkillPoints = s.m_nXpPerKill = s.m_nMinAttributes = s.m_nQuestXp = s.m_nRuneMana =
      s.m_nRuneDamage = s.m_nScrollMana = 1;
  // AotwDefault and Hard have to replace this with 100.
  s.m_nWeaponDamage = 250;
  s.m_strInstallDir = "D:\\Varnok II";
  s.m_strTradeMultiplier = "typed";
  s.m_bModifyNpcRunes = 1;
  s.m_bModifyNpcWeapons = 1;
  return s;
}

TEST(ApplyTemplate, SetsItsColumnAndLeavesTheRest) {
  struct Row {
    SettingsTemplate which;
    int skill, health, xpKill, quest, minAttr, weapon, scroll, runeMana, runeDamage;
    const char* trade;
  };
  const Row rows[] = {
      {SettingsTemplate::AotwDefault, 10, 12, 100, 100, 100, 100, 5, 100, 100, "0.15 (AotW default)"},
      {SettingsTemplate::Easy, 20, 18, 120, 300, 50, 250, 3, 50, 100, "0.25 (V2 default)"},
      {SettingsTemplate::Hard, 8, 6, 70, 50, 120, 100, 10, 120, 100, "0.15 (AotW default)"},
  };
  for (const Row& r : rows) {
    DurodivavuSettings s = Filled();
    ApplyTemplate(s, r.which);
    DurodivavuSettings expected = Filled();
    expected.m_nSkillPoints = r.skill;
    expected.m_nHealthPoints = r.health;
    expected.m_nXpPerKill = r.xpKill;
    expected.m_nQuestXp = r.quest;
    expected.m_nMinAttributes = r.minAttr;
    expected.m_nWeaponDamage = r.weapon;  // Easy keeps the 250
    expected.m_nScrollMana = r.scroll;
    expected.m_nRuneMana = r.runeMana;
    expected.m_nRuneDamage = r.runeDamage;
    expected.m_strTradeMultiplier = r.trade;
    // The template's number tells which row failed.
    EXPECT_EQ(s, expected) << static_cast<int>(r.which);
  }
}

}  // namespace
