#pragma once
// What an Apply changed, as the preview's list shows it: name, value now and value after of each
// constant whose value differs between the data file's bytes before and after.
#include <string>
#include <vector>

#include "patch/constants/constant_changes.h"

namespace testdata {

inline std::vector<std::vector<std::string>> ChangedRows(const std::vector<unsigned char>& before,
                                                         const std::vector<unsigned char>& after) {
  std::vector<std::vector<std::string>> rows;
  for (const durodivavu::ConstantChange& change : durodivavu::ConstantChanges(before, after)) {
    rows.push_back({change.name, change.now, change.after});
  }
  return rows;
}

}  // namespace testdata
