#pragma once
// A check of an invariant the code states, on in every build: every preset compiles with NDEBUG,
// so an assert would never run where the tests run. A broken invariant ends the process at once
// rather than let a command go on to write a byte it should not.
#include <source_location>

namespace durodivavu {

[[noreturn]] void InvariantBroken(const std::source_location& where);

inline void Check(bool invariant, const std::source_location& where = std::source_location::current()) {
  if (!invariant) [[unlikely]] InvariantBroken(where);
}

}  // namespace durodivavu
