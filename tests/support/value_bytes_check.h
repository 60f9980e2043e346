#pragma once
// The check every writing test of the data file shares: whatever a command did, it changed
// nothing but value bytes of constants it could have located.
#include <cstddef>
#include <optional>
#include <vector>

#include "tests/support/searched_names.h"

namespace testdata {

// The first position at which `after` differs from `before` and that is no value byte of an
// occurrence of one of `names`, in `before` or in `after`: a value lies 29 bytes behind the end
// of the name. nullopt when every change is such a value byte. Files of different sizes differ at
// the end of the shorter one.
std::optional<std::size_t> ChangeOutsideValues(const std::vector<unsigned char>& before,
                                               const std::vector<unsigned char>& after,
                                               const std::vector<SearchedName>& names);

}  // namespace testdata
