/*
 * Brings the nine numbers into range in place: upper limits first, then one pass that lifts
 * negatives to zero. Every cap is positive, so the last pass cannot break a limit set before it.
 */
#include "settings/clamp_settings.h"

#include <algorithm>

namespace durodivavu {

namespace {

void CapAt(std::int32_t& value, std::int32_t cap) { value = std::min(value, cap); }

}  // namespace

void ClampSettings(DurodivavuSettings& s) {
  CapAt(s.m_nSkillPoints, 255);
  CapAt(s.m_nHealthPoints, 255);

  // The game stores a tenth of it in one byte.
  s.m_nXpPerKill -= s.m_nXpPerKill % 10;
  // The value is a multiple of ten by now: 2559 has become 2550 and stays, while 2560 gives 256,
  // too much for a byte, and is cut to 2550.
  if (s.m_nXpPerKill / 10 > 255) s.m_nXpPerKill = 2550;

  CapAt(s.m_nQuestXp, 1000);
  CapAt(s.m_nMinAttributes, 1000);
  CapAt(s.m_nWeaponDamage, 1000);
  CapAt(s.m_nScrollMana, 255);
  CapAt(s.m_nRuneMana, 1000);
  CapAt(s.m_nRuneDamage, 1000);

  for (std::int32_t* n : {&s.m_nSkillPoints, &s.m_nHealthPoints, &s.m_nXpPerKill, &s.m_nQuestXp,
                          &s.m_nMinAttributes, &s.m_nWeaponDamage, &s.m_nScrollMana, &s.m_nRuneMana,
                          &s.m_nRuneDamage}) {
    *n = std::max(*n, 0);
  }
}

}  // namespace durodivavu
