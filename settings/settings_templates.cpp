/*
 * Overwrites settings with one of three fixed sets of values. The installation directory and the
 * two NPC flags are not touched by any of them. The numbers already lie within the limits of
 * ClampSettings, and the XP per kill values are multiples of ten, so clamping leaves a template
 * unchanged.
 */
#include "settings/settings_templates.h"

#include "settings/trade_multiplier_texts.h"

namespace durodivavu {

void ApplyTemplate(DurodivavuSettings& s, SettingsTemplate which) {
  switch (which) {
    case SettingsTemplate::AotwDefault:
      s.m_nSkillPoints = 10;
      s.m_nHealthPoints = 12;
      s.m_nXpPerKill = 100;
      s.m_nQuestXp = 100;
      s.m_nMinAttributes = 100;
      s.m_nWeaponDamage = 100;
      s.m_nScrollMana = 5;
      s.m_nRuneMana = 100;
      s.m_nRuneDamage = 100;
      // The shared constant, not a literal, because these texts are compared byte for byte with
      // the list entries.
      s.m_strTradeMultiplier = durodivavu::kTradeAotwDefault;
      break;
    case SettingsTemplate::Easy:  // weapon damage stays as the user has it
      s.m_nSkillPoints = 20;
      s.m_nHealthPoints = 18;
      s.m_nXpPerKill = 120;
      s.m_nQuestXp = 300;
      s.m_nMinAttributes = 50;
      s.m_nScrollMana = 3;
      s.m_nRuneMana = 50;
      s.m_nRuneDamage = 100;
      s.m_strTradeMultiplier = durodivavu::kTradeV2Default;
      break;
    case SettingsTemplate::Hard:
      s.m_nSkillPoints = 8;
      s.m_nHealthPoints = 6;
      s.m_nXpPerKill = 70;
      s.m_nQuestXp = 50;
      s.m_nMinAttributes = 120;
      s.m_nWeaponDamage = 100;
      s.m_nScrollMana = 10;
      s.m_nRuneMana = 120;
      s.m_nRuneDamage = 100;
      s.m_strTradeMultiplier = durodivavu::kTradeAotwDefault;
      break;
  }
}

}  // namespace durodivavu
