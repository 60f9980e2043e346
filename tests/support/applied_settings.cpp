/*
 * Builds a settings record from fixed values; only the folder and the NPC choice come from the
 * caller, and that one flag sets both the rune and the weapon switch.
 */
#include "tests/support/applied_settings.h"

using namespace durodivavu;

namespace testdata {

DurodivavuSettings AppliedSettings(const std::string& installDir, bool modifyNpc) {
  DurodivavuSettings s;
  s.m_strInstallDir = installDir;
  s.m_nSkillPoints = 25;
  s.m_nHealthPoints = 40;
  s.m_nXpPerKill = 300;
  s.m_nQuestXp = 150;
  s.m_nMinAttributes = 70;
  s.m_nWeaponDamage = 109;
  s.m_nScrollMana = 9;
  s.m_nRuneMana = 33;
  s.m_nRuneDamage = 250;
  s.m_strTradeMultiplier = "0.5";
  s.m_bModifyNpcRunes = modifyNpc ? 1 : 0;
  s.m_bModifyNpcWeapons = modifyNpc ? 1 : 0;
  return s;
}

}  // namespace testdata
