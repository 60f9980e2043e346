#include "settings/settings_templates.h"

#include <array>
#include <cstddef>
#include <optional>

#include "settings/games_own_values.h"
#include "settings/trade_multiplier_texts.h"

namespace durodivavu {

namespace {

// The fields a template may set, in the order of each row's values.
constexpr std::array<std::int32_t DurodivavuSettings::*, 9> kTemplateFields{
    &DurodivavuSettings::m_nSkillPoints, &DurodivavuSettings::m_nHealthPoints, &DurodivavuSettings::m_nXpPerKill,
    &DurodivavuSettings::m_nQuestXp,     &DurodivavuSettings::m_nMinAttributes, &DurodivavuSettings::m_nWeaponDamage,
    &DurodivavuSettings::m_nScrollMana,  &DurodivavuSettings::m_nRuneMana,      &DurodivavuSettings::m_nRuneDamage,
};
using TemplateValues = std::array<std::optional<std::int32_t>, kTemplateFields.size()>;
constexpr std::nullopt_t kKept = std::nullopt;  // the field stays as the user has it

struct TemplateRow {
  SettingsTemplate which;
  TemplateValues values;
  const char* tradeMultiplier;
};

// The add-on's own values.
constexpr TemplateValues GamesOwnValues() {
  TemplateValues values{};
  for (std::size_t i = 0; i < kTemplateFields.size(); ++i) values[i] = GamesOwnValue(kTemplateFields[i]);
  return values;
}

constexpr TemplateRow kTemplates[] = {
    // skill, health, XP per kill, quest XP, min. attributes, weapon damage, scroll mana, rune mana, rune damage
    {SettingsTemplate::AotwDefault, GamesOwnValues(), kAddOnsOwnTradeMultiplier},
    {SettingsTemplate::Easy, {20, 18, 120, 300, 50, kKept, 3, 50, 100}, kTradeV2Default},
    {SettingsTemplate::Hard, {8, 6, 70, 50, 120, 100, 10, 120, 100}, kTradeAotwDefault},
};

}  // namespace

void ApplyTemplate(DurodivavuSettings& s, SettingsTemplate which) {
  for (const TemplateRow& row : kTemplates) {
    if (row.which != which) continue;
    for (std::size_t i = 0; i < kTemplateFields.size(); ++i) {
      if (row.values[i]) s.*kTemplateFields[i] = *row.values[i];
    }
    s.m_strTradeMultiplier = row.tradeMultiplier;
  }
}

}  // namespace durodivavu
