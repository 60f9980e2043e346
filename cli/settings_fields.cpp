/*
 * Holds the table that ties each field of the record to its names, its help text and a member
 * pointer, so that parsing and printing can loop over the fields. Typed numbers are checked here
 * too, and the limits of Apply are found by running its clamp on a copy of the record.
 */
#include "cli/settings_fields.h"

#include <limits>

#include "common/decimal_number.h"
#include "settings/clamp_settings.h"
#include "settings/trade_multiplier_texts.h"

using namespace durodivavu;

const std::vector<SettingsField>& SettingsFields() {
  using S = DurodivavuSettings;
  // Built on the first call and kept until the process ends, so the pointers FindSettingsField
  // hands out stay valid. Each row sets one of the two member pointers and leaves the other null,
  // which is how readers tell a number from a text.
  static const std::vector<SettingsField> fields = {
      {"m_nHealthPoints", "health-points", "health points per level up, a direct value", &S::m_nHealthPoints,
       nullptr},
      {"m_nSkillPoints", "skill-points", "skill points per level up, a direct value", &S::m_nSkillPoints, nullptr},
      {"m_strInstallDir", "install-dir", "the game's installation directory, as --install-dir sets it", nullptr,
       &S::m_strInstallDir},
      {"m_nXpPerKill", "xp-per-kill", "experience points per kill, in percent", &S::m_nXpPerKill, nullptr, false,
       ", in multiples of 10"},
      {"m_strTradeMultiplier", "trade-multiplier",
       std::string("multiplier for purchase / selling prices, a text: only the four entries \"") +
           durodivavu::kTradeAotwDefault + "\", \"" + durodivavu::kTradeV2Default + "\", \"" +
           durodivavu::kTradeHalf + "\" and \"" + durodivavu::kTradeEqualPrices +
           "\" are applied; with any other text Apply leaves the game's multiplier unchanged",
       nullptr, &S::m_strTradeMultiplier},
      {"m_nMinAttributes", "min-attributes",
       "minimum attributes (strength / dexterity) that weapons require, in percent", &S::m_nMinAttributes, nullptr},
      {"m_nQuestXp", "quest-xp", "experience points per quest, in percent", &S::m_nQuestXp, nullptr},
      {"m_nRuneMana", "rune-mana", "mana consumption of rune spells, in percent", &S::m_nRuneMana, nullptr},
      {"m_nRuneDamage", "rune-damage", "rune / scroll damage, in percent", &S::m_nRuneDamage, nullptr},
      {"m_nWeaponDamage", "weapon-damage", "damage of melee weapons and (cross)bows, in percent", &S::m_nWeaponDamage,
       nullptr},
      {"m_nScrollMana", "scroll-mana",
       "mana consumption of scrolls, in mana points (not written to the base game without the add-on, where the "
       "rune setting covers scrolls)",
       &S::m_nScrollMana, nullptr},
      {"m_bModifyNpcRunes", "npc-runes", "rune damage also for the runes mainly used by NPCs, 0 (off) or 1 (on)",
       &S::m_bModifyNpcRunes, nullptr, true},
      {"m_bModifyNpcWeapons", "npc-weapons",
       "weapon damage also for the weapons mainly used by NPCs, 0 (off) or 1 (on)", &S::m_bModifyNpcWeapons, nullptr,
       true},
  };
  return fields;
}

const SettingsField* FindSettingsField(std::string_view name) {
  for (const SettingsField& f : SettingsFields()) {
    if (name == f.name || name == f.shortName) return &f;
  }
  return nullptr;
}

bool ParseInt32(const std::string& text, std::int32_t& value) {
  const DecimalNumber number = ScanDecimal(text, 0);
  // The scan stops after the last digit, so "12x" ends at 2 of 3 characters and is turned down, as
  // is 2147483648, one beyond the range; `value` then stays as it was.
  if (!number.hasDigits || number.end != text.size() || !number.FitsInt32()) return false;
  value = static_cast<std::int32_t>(number.value);
  return true;
}

// Clamps a copy, so the caller's record keeps the value as typed. The field must be a number: the
// null pointer of a text field must not be followed.
std::int32_t AppliedNumber(const SettingsField& field, const DurodivavuSettings& settings) {
  DurodivavuSettings clamped = settings;
  ClampSettings(clamped);
  return clamped.*field.number;
}

std::optional<FieldLimits> ApplyLimits(const SettingsField& field) {
  if (field.number == nullptr || field.flag) return std::nullopt;
  // The clamp's answers to the smallest and largest 32-bit values become the two ends, so a limit
  // changed in ClampSettings shows up here without a second table.
  DurodivavuSettings extreme;
  extreme.*field.number = std::numeric_limits<std::int32_t>::min();
  const std::int32_t lowest = AppliedNumber(field, extreme);
  extreme.*field.number = std::numeric_limits<std::int32_t>::max();
  return FieldLimits{lowest, AppliedNumber(field, extreme)};
}
