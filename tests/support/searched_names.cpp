#include "tests/support/searched_names.h"

#include <map>

namespace testdata {

std::vector<SearchedName> DirectConstantNames() {
  return {{"LP_PER_LEVEL", 1, false},
          {"HP_PER_LEVEL", 1, false},
          {"XP_PER_VICTORY", 1, false},
          {"SPL_COST_SCROLL", 1, false},
          {"TRADE_VALUE_MULTIPLIER", 4, false}};
}

const std::vector<std::string>& IndexFileNames() {
  static const std::vector<std::string> names = {"spelld.dat",  "spelld2.dat", "runec.dat",
                                                 "weaponc.dat", "weapond.dat", "questxp.dat"};
  return names;
}

std::vector<SearchedName> IndexedNames(std::string_view indexFile, std::string_view bytes) {
  static const std::map<std::string_view, std::string_view> kPrefixes = {
      {"spelld.dat", "SPL_DAMAGE_"}, {"spelld2.dat", ""},         {"runec.dat", "SPL_COST_"},
      {"questxp.dat", "XP_"},        {"weaponc.dat", "CONDITION_"}, {"weapond.dat", "DAMAGE_"}};
  const std::string prefix(kPrefixes.at(indexFile));
  std::vector<SearchedName> names;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t lineFeed = bytes.find('\n', at);
    if (lineFeed == std::string_view::npos || bytes.size() - lineFeed < 3) break;
    names.push_back({prefix + std::string(bytes.substr(at, lineFeed - at)), 2, true});
    at = lineFeed + 3;
  }
  return names;
}

}  // namespace testdata
