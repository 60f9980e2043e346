/*
 * Reports the file and line of a broken invariant on stderr, then aborts.
 */
#include "common/check.h"

#include <cstdio>
#include <cstdlib>

namespace durodivavu {

void InvariantBroken(const char* file, int line) {
  std::fprintf(stderr, "durodivavu: an invariant is broken at %s:%d\n", file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace durodivavu
