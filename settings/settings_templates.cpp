#include "settings/settings_templates.h"

#include "settings/games_own_values.h"
#include "settings/trade_multiplier_texts.h"

namespace durodivavu {

void ApplyTemplate(DurodivavuSettings& s, SettingsTemplate which) {
  switch (which) {
    case SettingsTemplate::AotwDefault:
      // The add-on's own values.
      for (std::int32_t DurodivavuSettings::*field :
           {&DurodivavuSettings::m_nSkillPoints, &DurodivavuSettings::m_nHealthPoints, &DurodivavuSettings::m_nXpPerKill,
            &DurodivavuSettings::m_nQuestXp, &DurodivavuSettings::m_nMinAttributes,
            &DurodivavuSettings::m_nWeaponDamage, &DurodivavuSettings::m_nScrollMana, &DurodivavuSettings::m_nRuneMana,
            &DurodivavuSettings::m_nRuneDamage}) {
        s.*field = GamesOwnValue(field);
      }
      s.m_strTradeMultiplier = kAddOnsOwnTradeMultiplier;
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
