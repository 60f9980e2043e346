/*
 * Derives the names a command should search from the raw bytes of an index file. IndexedNames cuts
 * the bytes into entries, lets IsSearchedEntry decide which count and puts the file's prefix in
 * front of those; the direct constants are a fixed list.
 */
#include "tests/support/searched_names.h"

#include <algorithm>
#include <array>
#include <map>

#include "tests/support/expected_texts.h"


namespace testdata {

std::vector<SearchedName> DirectConstantNames() {
  return {{"LP_PER_LEVEL", 1, false},
          {"HP_PER_LEVEL", 1, false},
          {"XP_PER_VICTORY", 1, false},
          {"SPL_COST_SCROLL", 1, false},
          {"TRADE_VALUE_MULTIPLIER", 4, false}};
}

bool IsSearchedEntry(std::string_view indexFile, std::string_view name) {
  static constexpr std::array<std::string_view, 9> kSpecial = {
      "SPL_FREEZE_DAMAGE",     "SPL_ZAPPED_DAMAGE_PER_SEC", "SPL_MAGICBURN_DAMAGE_PER_SEC",
      "SPL_MAGICBURNSHORT_DAMAGE_PER_SEC", "SPL_INFLATE_DAMAGE", "SPL_PYRO_DAMAGE_PER_SEC",
      "SPL_SUCKENERGY_DAMAGE", "SPL_SWARM_DAMAGE",          "SPL_WHIRLWIND_DAMAGE"};
  if (indexFile == kSpecialSpellIndex) return std::find(kSpecial.begin(), kSpecial.end(), name) != kSpecial.end();
  // all_of is true for an empty range, which is what lets an empty name through here.
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

std::vector<SearchedName> IndexedNames(std::string_view indexFile, std::string_view bytes) {
  static const std::map<std::string_view, std::string_view> kPrefixes = {
      {kSpellDamageIndex, "SPL_DAMAGE_"}, {kSpecialSpellIndex, ""},         {kRuneCostIndex, "SPL_COST_"},
      {kQuestXpIndex, "XP_"},        {kWeaponConditionIndex, "CONDITION_"}, {kWeaponDamageIndex, "DAMAGE_"}};
  // at() throws for a file name that is not one of the six.
  const std::string prefix(kPrefixes.at(indexFile));
  std::vector<SearchedName> names;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t lineFeed = bytes.find('\n', at);
    // The difference counts the line feed itself, so below 3 a value byte is missing; such a
    // cut-off tail ends the walk without an entry.
    if (lineFeed == std::string_view::npos || bytes.size() - lineFeed < 3) break;
    const std::string_view name = bytes.substr(at, lineFeed - at);
    // The name is copied into a string, so the result may outlive `bytes`.
    if (IsSearchedEntry(indexFile, name)) names.push_back({prefix + std::string(name), 2, true});
    // Steps over the value unread, as one of its bytes may itself be 10. For the name AB at 0 the
    // line feed is at 2 and the next entry starts at 5.
    at = lineFeed + 3;
  }
  return names;
}

}  // namespace testdata
