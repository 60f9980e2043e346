#pragma once
// Invariant checks of the fuzz targets: a violation is a finding, so it aborts with a message the
// fuzzer's report shows next to the input that caused it.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

inline void Require(bool holds, const std::string& what) {
  if (holds) return;
  std::fprintf(stderr, "invariant violated: %s\n", what.c_str());
  std::abort();
}

}  // namespace fuzz
