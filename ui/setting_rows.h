#pragma once
// The nine setting rows of the main dialog. Each numeric field of the settings record owns an
// edit, a spin and a slider that show the same value, and a reset button captioned with the value
// it restores.
#include <array>
#include <cstdint>

#include "res/resource.h"
#include "settings/games_own_values.h"
#include "settings/settings_record.h"

enum class RowId { SkillPoints, HealthPoints, XpPerKill, QuestXp, MinAttributes, WeaponDamage, RuneMana, ScrollMana,
                   RuneDamage };

struct SettingRow {
  int editId;
  int spinId;
  int sliderId;
  int resetId;
  std::int32_t durodivavu::DurodivavuSettings::*field;
  short maximum;        // of spin and slider, and the largest number the edit keeps while the user types
  const char* capText;  // replaces a larger number
  int ticFrequency;
  std::int32_t resetValue;  // the game's own value (settings/games_own_values.h)
};

// In RowId order.
inline constexpr std::array<SettingRow, 9> kSettingRows{{
    {IDC_EDIT_SKILL_POINTS, IDC_SPIN_SKILL_POINTS, IDC_SLIDER_SKILL_POINTS, IDC_RESET_SKILL_POINTS,
     &durodivavu::DurodivavuSettings::m_nSkillPoints, 255, "255", 10, durodivavu::GamesOwnValue(&durodivavu::DurodivavuSettings::m_nSkillPoints)},
    {IDC_EDIT_HEALTH_POINTS, IDC_SPIN_HEALTH_POINTS, IDC_SLIDER_HEALTH_POINTS, IDC_RESET_HEALTH_POINTS,
     &durodivavu::DurodivavuSettings::m_nHealthPoints, 255, "255", 12, durodivavu::GamesOwnValue(&durodivavu::DurodivavuSettings::m_nHealthPoints)},
    {IDC_EDIT_XP_PER_KILL, IDC_SPIN_XP_PER_KILL, IDC_SLIDER_XP_PER_KILL, IDC_RESET_XP_PER_KILL,
     &durodivavu::DurodivavuSettings::m_nXpPerKill, 1000, "1000", 50, durodivavu::GamesOwnValue(&durodivavu::DurodivavuSettings::m_nXpPerKill)},
    {IDC_EDIT_QUEST_XP, IDC_SPIN_QUEST_XP, IDC_SLIDER_QUEST_XP, IDC_RESET_QUEST_XP, &durodivavu::DurodivavuSettings::m_nQuestXp,
     1000, "1000", 50, durodivavu::GamesOwnValue(&durodivavu::DurodivavuSettings::m_nQuestXp)},
    {IDC_EDIT_MIN_ATTRIBUTES, IDC_SPIN_MIN_ATTRIBUTES, IDC_SLIDER_MIN_ATTRIBUTES, IDC_RESET_MIN_ATTRIBUTES,
     &durodivavu::DurodivavuSettings::m_nMinAttributes, 1000, "1000", 50, durodivavu::GamesOwnValue(&durodivavu::DurodivavuSettings::m_nMinAttributes)},
    {IDC_EDIT_WEAPON_DAMAGE, IDC_SPIN_WEAPON_DAMAGE, IDC_SLIDER_WEAPON_DAMAGE, IDC_RESET_WEAPON_DAMAGE,
     &durodivavu::DurodivavuSettings::m_nWeaponDamage, 1000, "1000", 50, durodivavu::GamesOwnValue(&durodivavu::DurodivavuSettings::m_nWeaponDamage)},
    {IDC_EDIT_RUNE_MANA, IDC_SPIN_RUNE_MANA, IDC_SLIDER_RUNE_MANA, IDC_RESET_RUNE_MANA, &durodivavu::DurodivavuSettings::m_nRuneMana,
     1000, "1000", 50, durodivavu::GamesOwnValue(&durodivavu::DurodivavuSettings::m_nRuneMana)},
    {IDC_EDIT_SCROLL_MANA, IDC_SPIN_SCROLL_MANA, IDC_SLIDER_SCROLL_MANA, IDC_RESET_SCROLL_MANA,
     &durodivavu::DurodivavuSettings::m_nScrollMana, 255, "255", 10, durodivavu::GamesOwnValue(&durodivavu::DurodivavuSettings::m_nScrollMana)},
    {IDC_EDIT_RUNE_DAMAGE, IDC_SPIN_RUNE_DAMAGE, IDC_SLIDER_RUNE_DAMAGE, IDC_RESET_RUNE_DAMAGE,
     &durodivavu::DurodivavuSettings::m_nRuneDamage, 1000, "1000", 50, durodivavu::GamesOwnValue(&durodivavu::DurodivavuSettings::m_nRuneDamage)},
}};

constexpr const SettingRow& RowOf(RowId id) { return kSettingRows[static_cast<std::size_t>(id)]; }

// The order in which the rows' ranges are set, the sliders are positioned at start and by
// Import, and a scrolling slider is looked for.
inline constexpr std::array<RowId, 9> kSliderOrder{
    RowId::MinAttributes, RowId::WeaponDamage, RowId::HealthPoints, RowId::SkillPoints, RowId::XpPerKill,
    RowId::QuestXp,       RowId::RuneMana,     RowId::ScrollMana,   RowId::RuneDamage,
};

// The templates position the sliders with skill points before health points.
inline constexpr std::array<RowId, 9> kTemplateSliderOrder{
    RowId::MinAttributes, RowId::WeaponDamage, RowId::SkillPoints, RowId::HealthPoints, RowId::XpPerKill,
    RowId::QuestXp,       RowId::RuneMana,     RowId::ScrollMana,  RowId::RuneDamage,
};
