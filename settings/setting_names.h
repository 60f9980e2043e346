#pragma once
// The settings a player sets, as the constants Apply writes group under them: each with its name
// in the companion's output, its label in the window and its unit. The entries mainly used by NPCs
// are settings of their own here: a box of their own decides whether Apply scales them.
#include <array>
#include <cstdint>
#include <string>

#include "settings/settings_record.h"

namespace durodivavu {

// In the window's order: the left column top to bottom, then the right one.
enum class Setting {
  SkillPoints,
  HealthPoints,
  XpPerKill,
  QuestXp,
  TradeMultiplier,
  MinAttributes,
  WeaponDamage,
  NpcWeaponDamage,
  RuneMana,
  ScrollMana,
  RuneDamage,
  NpcRuneDamage,
  None,  // a byte no setting writes
};

struct SettingName {
  Setting setting;
  const char* key;    // the companion's short name of the field; ":npc" after it for the NPC entries
  const char* label;  // the window's label, without its colon
  const char* unit;   // behind a number, with its space; "" for none
  std::int32_t DurodivavuSettings::*number;  // nullptr for the trade multiplier, a text
  std::int32_t DurodivavuSettings::*npcBox;  // the NPC entries: the box that has Apply scale them
};

inline constexpr std::array<SettingName, 12> kSettingNames{{
    {Setting::SkillPoints, "skill-points", "Skill points per level up", "", &DurodivavuSettings::m_nSkillPoints,
     nullptr},
    {Setting::HealthPoints, "health-points", "Health points per level up", "", &DurodivavuSettings::m_nHealthPoints,
     nullptr},
    {Setting::XpPerKill, "xp-per-kill", "Experience points per kill", " %", &DurodivavuSettings::m_nXpPerKill, nullptr},
    {Setting::QuestXp, "quest-xp", "Experience points per quest", " %", &DurodivavuSettings::m_nQuestXp, nullptr},
    {Setting::TradeMultiplier, "trade-multiplier", "Multiplier for purchase / selling prices", "", nullptr, nullptr},
    {Setting::MinAttributes, "min-attributes", "Minimum attributes (Str / Dex)", " %",
     &DurodivavuSettings::m_nMinAttributes, nullptr},
    {Setting::WeaponDamage, "weapon-damage", "Weapon damage", " %", &DurodivavuSettings::m_nWeaponDamage, nullptr},
    {Setting::NpcWeaponDamage, "weapon-damage:npc", "Weapon damage (NPC weapons)", " %",
     &DurodivavuSettings::m_nWeaponDamage, &DurodivavuSettings::m_bModifyNpcWeapons},
    {Setting::RuneMana, "rune-mana", "Mana consumption of rune spells", " %", &DurodivavuSettings::m_nRuneMana,
     nullptr},
    {Setting::ScrollMana, "scroll-mana", "Mana consumption of scrolls", " mana", &DurodivavuSettings::m_nScrollMana,
     nullptr},
    {Setting::RuneDamage, "rune-damage", "Rune / scroll damage", " %", &DurodivavuSettings::m_nRuneDamage, nullptr},
    {Setting::NpcRuneDamage, "rune-damage:npc", "Rune / scroll damage (NPC runes)", " %",
     &DurodivavuSettings::m_nRuneDamage, &DurodivavuSettings::m_bModifyNpcRunes},
}};

constexpr bool InTheOrderOfTheirSettings() {
  for (std::size_t i = 0; i < kSettingNames.size(); ++i) {
    if (static_cast<std::size_t>(kSettingNames[i].setting) != i) return false;
  }
  return true;
}
static_assert(InTheOrderOfTheirSettings(), "kSettingNames[i] names Setting i");

constexpr const SettingName& NameOf(Setting setting) { return kSettingNames[static_cast<std::size_t>(setting)]; }

// The setting's value in `settings` as the window shows it, with its unit: "300 %", "5 mana",
// "0.15 (AotW default)".
inline std::string SettingValueText(const SettingName& name, const DurodivavuSettings& settings) {
  if (name.number == nullptr) return settings.m_strTradeMultiplier;
  return std::to_string(settings.*name.number) + name.unit;
}

}  // namespace durodivavu
