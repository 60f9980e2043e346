#include "cli/settings_fields.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

const std::vector<SettingsField>& SettingsFields() {
  using S = DurodivavuSettings;
  static const std::vector<SettingsField> fields = {
      {"m_nHealthPoints", &S::m_nHealthPoints, nullptr},
      {"m_nSkillPoints", &S::m_nSkillPoints, nullptr},
      {"m_strInstallDir", nullptr, &S::m_strInstallDir},
      {"m_nXpPerKill", &S::m_nXpPerKill, nullptr},
      {"m_strTradeMultiplier", nullptr, &S::m_strTradeMultiplier},
      {"m_nMinAttributes", &S::m_nMinAttributes, nullptr},
      {"m_nQuestXp", &S::m_nQuestXp, nullptr},
      {"m_nRuneMana", &S::m_nRuneMana, nullptr},
      {"m_nRuneDamage", &S::m_nRuneDamage, nullptr},
      {"m_nWeaponDamage", &S::m_nWeaponDamage, nullptr},
      {"m_nScrollMana", &S::m_nScrollMana, nullptr},
      {"m_bModifyNpcRunes", &S::m_bModifyNpcRunes, nullptr},
      {"m_bModifyNpcWeapons", &S::m_bModifyNpcWeapons, nullptr},
  };
  return fields;
}

const SettingsField* FindSettingsField(std::string_view name) {
  for (const SettingsField& f : SettingsFields()) {
    if (name == f.name) return &f;
  }
  return nullptr;
}

bool ParseInt32(const std::string& text, std::int32_t& value) {
  if (text.empty()) return false;
  std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (i == text.size()) return false;
  for (std::size_t k = i; k < text.size(); ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
  }
  errno = 0;
  const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
  if (errno != 0 || parsed < std::numeric_limits<std::int32_t>::min() ||
      parsed > std::numeric_limits<std::int32_t>::max()) {
    return false;
  }
  value = static_cast<std::int32_t>(parsed);
  return true;
}
