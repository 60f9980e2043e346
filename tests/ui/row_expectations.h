#pragma once
// The nine setting rows as the tests see them: the controls of each, its limits, its reset value
// and the value the usual settings file of the tests gives it.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "res/resource.h"
#include "settings/settings_record.h"
#include "tests/ui/dialog_test.h"
#include "tests/ui/main_dialog_run.h"

struct Row {
  const char* name;
  int edit, spin, slider, reset;
  std::int32_t durodivavu::DurodivavuSettings::*field;
  int maximum;  // of spin and slider, and the typing cap
  int resetValue;
  int fromFile;  // in the settings file the tests start from
};

// In the order of the reset buttons' rows on screen.
inline const Row kSkillPoints{"skill points",         IDC_EDIT_SKILL_POINTS,    IDC_SPIN_SKILL_POINTS,
                       IDC_SLIDER_SKILL_POINTS, IDC_RESET_SKILL_POINTS,  &durodivavu::DurodivavuSettings::m_nSkillPoints,
                       255,                     10,                      300};
inline const Row kHealthPoints{"health points",         IDC_EDIT_HEALTH_POINTS,   IDC_SPIN_HEALTH_POINTS,
                        IDC_SLIDER_HEALTH_POINTS, IDC_RESET_HEALTH_POINTS, &durodivavu::DurodivavuSettings::m_nHealthPoints,
                        255,                      12,                      9};
inline const Row kXpPerKill{"experience per kill",    IDC_EDIT_XP_PER_KILL,   IDC_SPIN_XP_PER_KILL,
                     IDC_SLIDER_XP_PER_KILL,   IDC_RESET_XP_PER_KILL,  &durodivavu::DurodivavuSettings::m_nXpPerKill,
                     1000,                     100,                    70};
inline const Row kQuestXp{"experience per quest", IDC_EDIT_QUEST_XP,   IDC_SPIN_QUEST_XP, IDC_SLIDER_QUEST_XP,
                   IDC_RESET_QUEST_XP,     &durodivavu::DurodivavuSettings::m_nQuestXp,       1000,
                   100,                    80};
inline const Row kMinAttributes{"minimum attributes",        IDC_EDIT_MIN_ATTRIBUTES,  IDC_SPIN_MIN_ATTRIBUTES,
                         IDC_SLIDER_MIN_ATTRIBUTES,   IDC_RESET_MIN_ATTRIBUTES, &durodivavu::DurodivavuSettings::m_nMinAttributes,
                         1000,                        100,                      90};
inline const Row kWeaponDamage{"weapon damage",            IDC_EDIT_WEAPON_DAMAGE,  IDC_SPIN_WEAPON_DAMAGE,
                        IDC_SLIDER_WEAPON_DAMAGE,   IDC_RESET_WEAPON_DAMAGE, &durodivavu::DurodivavuSettings::m_nWeaponDamage,
                        1000,                       100,                     110};
inline const Row kRuneMana{"rune mana",          IDC_EDIT_RUNE_MANA,  IDC_SPIN_RUNE_MANA, IDC_SLIDER_RUNE_MANA,
                    IDC_RESET_RUNE_MANA,  &durodivavu::DurodivavuSettings::m_nRuneMana,       1000,
                    100,                  120};
inline const Row kScrollMana{"scroll mana",           IDC_EDIT_SCROLL_MANA,  IDC_SPIN_SCROLL_MANA, IDC_SLIDER_SCROLL_MANA,
                      IDC_RESET_SCROLL_MANA,   &durodivavu::DurodivavuSettings::m_nScrollMana,         255,
                      5,                       3};
inline const Row kRuneDamage{"rune damage",           IDC_EDIT_RUNE_DAMAGE,  IDC_SPIN_RUNE_DAMAGE, IDC_SLIDER_RUNE_DAMAGE,
                      IDC_RESET_RUNE_DAMAGE,   &durodivavu::DurodivavuSettings::m_nRuneDamage,         1000,
                      100,                     130};

inline const Row* const kRows[] = {&kSkillPoints, &kHealthPoints, &kXpPerKill, &kQuestXp,   &kMinAttributes,
                            &kWeaponDamage, &kRuneMana,    &kScrollMana, &kRuneDamage};

// The usual settings file: every row at its `fromFile` value.
inline SettingsLines RowsFromFile() {
  SettingsLines file;
  file.skillPoints = kSkillPoints.fromFile;
  file.healthPoints = kHealthPoints.fromFile;
  file.xpPerKill = kXpPerKill.fromFile;
  file.questXp = kQuestXp.fromFile;
  file.minAttributes = kMinAttributes.fromFile;
  file.weaponDamage = kWeaponDamage.fromFile;
  file.scrollMana = kScrollMana.fromFile;
  file.runeMana = kRuneMana.fromFile;
  file.runeDamage = kRuneDamage.fromFile;
  return file;
}

// The edit shows `shown`, the field holds `value`, the slider stands at it or at the end of its range.
inline void ExpectRow(const MainDialog& d, const Row& row, const std::string& shown, int value) {
  SCOPED_TRACE(row.name);
  EXPECT_EQ(d.TextOf(row.edit), shown);
  EXPECT_EQ(d.Settings().*row.field, value);
  EXPECT_EQ(d.PositionOf(row.slider), std::clamp(value, 0, row.maximum));
}
inline void ExpectRow(const MainDialog& d, const Row& row, int value) { ExpectRow(d, row, std::to_string(value), value); }
