#include "patch/commands/games_own_file.h"

#include <array>
#include <string_view>
#include <vector>

#include "patch/constants/direct_constants.h"
#include "patch/constants/reference_constants.h"
#include "patch/datafile/data_stream.h"
#include "patch/index/categories.h"
#include "patch/index/index_entry.h"
#include "settings/games_own_values.h"

namespace durodivavu {

namespace {

constexpr std::int32_t kNotRead = -1;

std::uint16_t ValueOf(const IndexEntry& entry) { return static_cast<std::uint16_t>(entry.lo + 256 * entry.hi); }

// The direct constants' names, by the field each sets.
struct DirectConstantName {
  std::int32_t DurodivavuSettings::*field;
  const char* name;
  std::int32_t unit;  // what the constant holds of the field: experience per kill a tenth of it
};
constexpr DirectConstantName kDirectConstantNames[] = {
    {&DurodivavuSettings::m_nSkillPoints, "LP_PER_LEVEL", 1},
    {&DurodivavuSettings::m_nHealthPoints, "HP_PER_LEVEL", 1},
    {&DurodivavuSettings::m_nXpPerKill, "XP_PER_VICTORY", 10},
    {&DurodivavuSettings::m_nScrollMana, "SPL_COST_SCROLL", 1},
};

std::optional<std::string> DirectConstantWritten(DataStream& file, DataFileClass sizeClass) {
  MissingNames missing;  // a constant the file lacks tells nothing
  // The base game's own skill, health and experience values are not known: its direct constants
  // tell nothing (the record of the data file's changes tells what this program wrote there).
  if (sizeClass != DataFileClass::BaseGame) {
    DurodivavuSettings read;
    for (const DirectConstantName& d : kDirectConstantNames) read.*d.field = kNotRead;
    ReadDirectConstants(file, read, sizeClass, missing);
    for (const DirectConstantName& d : kDirectConstantNames) {
      const std::int32_t value = read.*d.field;
      if (value == kNotRead || value == GamesOwnValue(d.field)) continue;
      return std::string(d.name) + " holds " + std::to_string(value / d.unit) + ", not the game's own " +
             std::to_string(GamesOwnValue(d.field) / d.unit);
    }
  }
  // Bytes of no entry of the list are no one's this program writes.
  const std::string entry = ReadTradeMultiplier(file, missing);
  const std::string_view gamesOwn =
      sizeClass == DataFileClass::BaseGame ? kBaseGamesOwnTradeMultiplier : kAddOnsOwnTradeMultiplier;
  if (!entry.empty() && entry != gamesOwn) {
    return "TRADE_VALUE_MULTIPLIER holds what this program writes for \"" + entry + "\", not the game's own \"" +
           std::string(gamesOwn) + "\"";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WhyNotTheGamesOwn(DataStream& file, DataFileClass sizeClass, const IndexBuilds* builds) {
  for (const IndexedCategory* category : kReferenceCategories) {
    const char* name = category->reference.For(sizeClass);
    const std::optional<std::uint16_t> value = ReadReferenceConstant(file, name);
    if (value && *value != kGamesOwnPercentage) {
      return std::string(name) + " holds " + std::to_string(*value) + ", not the game's own " +
             std::to_string(kGamesOwnPercentage);
    }
  }
  if (std::optional<std::string> written = DirectConstantWritten(file, sizeClass)) return written;
  for (std::size_t i = 0; builds != nullptr && i < kIndexedCategories.size(); ++i) {
    const IndexedCategory& category = *kIndexedCategories[i];
    const std::optional<std::vector<IndexEntry>> recorded = ReadIndexFile(category.indexFile);
    if (!recorded) continue;
    const std::string& build = (*builds)[i];
    const std::vector<IndexEntry> built = ParseIndexEntries(std::vector<unsigned char>(build.begin(), build.end()));
    // An index of another version of the file, or a damaged one, describes some other file.
    if (recorded->size() != built.size()) continue;
    bool sameEntries = true;
    for (std::size_t e = 0; e < built.size() && sameEntries; ++e) sameEntries = (*recorded)[e].nameLine == built[e].nameLine;
    if (!sameEntries) continue;
    for (std::size_t e = 0; e < built.size(); ++e) {
      if (ValueOf((*recorded)[e]) == ValueOf(built[e])) continue;
      return NameForReport(std::string(category.prefix) + std::string(built[e].Name())) + " holds " +
             std::to_string(ValueOf(built[e])) + " where " + category.indexFile + " records " +
             std::to_string(ValueOf((*recorded)[e]));
    }
  }
  return std::nullopt;
}

}  // namespace durodivavu
