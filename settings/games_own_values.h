#pragma once
// The values the game's own data file holds for what the settings change: the direct values of the
// add-on's file, the percentage every scaled category is at, the trade multiplier of each game. One
// table for the "AotW default" template, the reset buttons and the test of a file this program
// cannot have changed. The base game without the add-on holds its own skill, health and experience
// values, which this program does not know.
#include <cstdint>

#include "settings/settings_record.h"
#include "settings/trade_multiplier_texts.h"

namespace durodivavu {

struct GamesOwnDirectValue {
  std::int32_t DurodivavuSettings::*field;
  std::int32_t value;  // in the field's unit
};

inline constexpr GamesOwnDirectValue kGamesOwnDirectValues[] = {
    {&DurodivavuSettings::m_nSkillPoints, 10},
    {&DurodivavuSettings::m_nHealthPoints, 12},
    {&DurodivavuSettings::m_nXpPerKill, 100},
    {&DurodivavuSettings::m_nScrollMana, 5},
};

// Every category scaled through an index is at this percentage in the game's own file.
inline constexpr std::int32_t kGamesOwnPercentage = 100;

inline constexpr const char* kAddOnsOwnTradeMultiplier = kTradeAotwDefault;
inline constexpr const char* kBaseGamesOwnTradeMultiplier = kTradeV2Default;

// The add-on's own value of a direct field; the percentage for any other number.
constexpr std::int32_t GamesOwnValue(std::int32_t DurodivavuSettings::*field) {
  for (const GamesOwnDirectValue& own : kGamesOwnDirectValues) {
    if (own.field == field) return own.value;
  }
  return kGamesOwnPercentage;
}

}  // namespace durodivavu
