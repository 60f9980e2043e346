#include "patch/commands/games_own_file.h"

#include <array>
#include <string_view>
#include <vector>

#include "patch/constants/direct_constants.h"
#include "patch/constants/reference_constants.h"
#include "patch/datafile/data_stream.h"
#include "patch/index/categories.h"
#include "patch/index/index_entry.h"
#include "settings/trade_multiplier_texts.h"

namespace durodivavu {

namespace {

constexpr std::int32_t kNotRead = -1;

std::uint16_t ValueOf(const IndexEntry& entry) { return static_cast<std::uint16_t>(entry.lo + 256 * entry.hi); }

std::optional<std::string> DirectConstantWritten(DataStream& file, DataFileClass sizeClass) {
  DurodivavuSettings read;
  read.m_nSkillPoints = read.m_nHealthPoints = read.m_nXpPerKill = read.m_nScrollMana = kNotRead;
  MissingNames missing;  // a constant the file lacks tells nothing
  ReadDirectConstants(file, read, sizeClass, missing);
  const struct {
    const char* name;
    std::int32_t value;
    std::int32_t gamesOwn;
  } direct[] = {
      {"LP_PER_LEVEL", read.m_nSkillPoints, 10},
      {"HP_PER_LEVEL", read.m_nHealthPoints, 12},
      {"XP_PER_VICTORY", read.m_nXpPerKill == kNotRead ? kNotRead : read.m_nXpPerKill / 10, 10},
      {"SPL_COST_SCROLL", read.m_nScrollMana, 5},  // not read without the add-on
  };
  for (const auto& d : direct) {
    if (d.value != kNotRead && d.value != d.gamesOwn) {
      return std::string(d.name) + " holds " + std::to_string(d.value) + ", not the game's own " + std::to_string(d.gamesOwn);
    }
  }
  // Bytes of no entry of the list are no one's this program writes.
  const std::string entry = ReadTradeMultiplier(file, missing);
  const std::string_view gamesOwn = sizeClass == DataFileClass::BaseGame ? kTradeV2Default : kTradeAotwDefault;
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
    if (value && *value != 100) return std::string(name) + " holds " + std::to_string(*value) + ", not the game's own 100";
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
