#pragma once
// What an Apply changed, as the preview's list shows it: name, value now and value after of each
// constant whose value differs between the data file's bytes before and after; and the preview's
// rows brought to the same form, for the two to be compared.
#include <algorithm>
#include <string>
#include <vector>

#include "patch/constants/constant_changes.h"
#include "settings/setting_names.h"

namespace testdata {

using Rows = std::vector<std::vector<std::string>>;

inline Rows ChangedRows(const std::vector<unsigned char>& before, const std::vector<unsigned char>& after) {
  Rows rows;
  for (const durodivavu::ConstantChange& change : durodivavu::ConstantChanges(before, after)) {
    rows.push_back({change.name, change.now, change.after});
  }
  return rows;
}

inline std::string WithoutUnit(std::string value) {
  for (const std::string unit : {" %", " mana"}) {
    if (value.ends_with(unit)) value.resize(value.size() - unit.size());
  }
  return value;
}

// The preview's rows (setting, name, now, after) without the setting and the units, and `changed`,
// each in the order of the rows' texts: the preview groups its rows by setting.
inline std::pair<Rows, Rows> AsChangedRows(const Rows& preview, Rows changed) {
  Rows rows;
  for (const std::vector<std::string>& row : preview) rows.push_back({row.at(1), WithoutUnit(row.at(2)), WithoutUnit(row.at(3))});
  std::sort(rows.begin(), rows.end());
  std::sort(changed.begin(), changed.end());
  return {rows, changed};
}

// Whether the preview's rows come grouped by their setting's label, the groups in the window's order.
inline bool GroupedInTheWindowsOrder(const Rows& preview) {
  std::size_t at = 0;
  for (const std::vector<std::string>& row : preview) {
    while (at < durodivavu::kSettingNames.size() && row.at(0) != durodivavu::kSettingNames[at].label) ++at;
    if (at == durodivavu::kSettingNames.size()) return false;
  }
  return true;
}

}  // namespace testdata
