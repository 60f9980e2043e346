#include "common/check.h"

#include <cstdio>
#include <cstdlib>

namespace durodivavu {

void InvariantBroken(const std::source_location& where) {
  std::fprintf(stderr, "durodivavu: an invariant is broken at %s:%u (%s)\n", where.file_name(),
               static_cast<unsigned>(where.line()), where.function_name());
  std::fflush(stderr);
  std::abort();
}

}  // namespace durodivavu
