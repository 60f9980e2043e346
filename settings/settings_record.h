#pragma once
#include <cstdint>
#include <string>

namespace durodivavu {

// Everything the user can set. Fields in declaration order; each is bound to one dialog control.
struct DurodivavuSettings {
  std::int32_t m_nHealthPoints = 0;
  std::int32_t m_nSkillPoints = 0;
  std::string m_strInstallDir;
  std::int32_t m_nXpPerKill = 0;  // percent; the game holds a tenth of it
  std::string m_strTradeMultiplier;
  std::int32_t m_nMinAttributes = 0;
  std::int32_t m_nQuestXp = 0;
  std::int32_t m_nRuneMana = 0;
  std::int32_t m_nRuneDamage = 0;
  std::int32_t m_nWeaponDamage = 0;
  std::int32_t m_nScrollMana = 0;
  std::int32_t m_bModifyNpcRunes = 0;    // never stored, never set by a template
  std::int32_t m_bModifyNpcWeapons = 0;  // never stored, never set by a template

  bool operator==(const DurodivavuSettings&) const = default;
};

}  // namespace durodivavu
