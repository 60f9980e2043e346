#pragma once
// One constant per percentage setting that holds 100 in an unmodified game and is scaled like
// every constant of its index, so its current value is the percentage last applied. Import reads
// the settings from them; Apply reads them to know whether a category is still at the game's own
// values before it records them.
#include <array>
#include <cstdint>
#include <optional>

#include "settings/settings_record.h"

class DataStream;

struct ReferenceConstant {
  std::int32_t DurodivavuSettings::*field;
  const char* compatName;
  const char* name;
};

// In the order Import reads them.
inline constexpr std::array<ReferenceConstant, 5> kReferenceConstants{{
    {&DurodivavuSettings::m_nQuestXp, "XP_MATTEO_GOLD", "XP_ADDON_CAVALORN_KILLBRAGO"},
    {&DurodivavuSettings::m_nRuneDamage, "SPL_DAMAGE_CHARGEFIREBALL", "SPL_DAMAGE_INSTANTFIRESTORM"},
    {&DurodivavuSettings::m_nRuneMana, "SPL_COST_SHRINK", "SPL_COST_BREATHOFDEATH"},
    {&DurodivavuSettings::m_nMinAttributes, "CONDITION_SPECIAL_2H_4", "CONDITION_STREITKOLBEN"},
    {&DurodivavuSettings::m_nWeaponDamage, "DAMAGE_BLESSED_2H_3", "DAMAGE_STREITKOLBEN"},
}};

// The name of the set `g_bCompatMode` selects.
const char* ReferenceName(const ReferenceConstant& reference);

// The constant's two low value bytes as a number, located by its name alone from the start of the
// file; empty when the file does not hold it.
std::optional<std::uint16_t> ReadReferenceConstant(DataStream& stream, const ReferenceConstant& reference);
