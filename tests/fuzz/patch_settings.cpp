/*
 * Fills a settings record with fixed values; just the install folder, taken from the workspace,
 * and the two NPC switches, which both follow `modifyNpc`, depend on anything outside.
 */
#include "tests/fuzz/patch_settings.h"

#include "tests/fuzz/fuzz_workspace.h"

namespace fuzz {

DurodivavuSettings PatchSettings(bool modifyNpc) {
  DurodivavuSettings s;
  s.m_nSkillPoints = 20;
  s.m_nHealthPoints = 30;
  s.m_nXpPerKill = 250;
  s.m_nQuestXp = 150;
  s.m_nMinAttributes = 70;
  s.m_nWeaponDamage = 109;
  s.m_nScrollMana = 7;
  s.m_nRuneMana = 33;
  s.m_nRuneDamage = 1000;
  s.m_strTradeMultiplier = "0.5";
  s.m_bModifyNpcRunes = modifyNpc ? 1 : 0;
  s.m_bModifyNpcWeapons = modifyNpc ? 1 : 0;
  s.m_strInstallDir = Workspace::Get().InstallDir();
  return s;
}

}  // namespace fuzz
