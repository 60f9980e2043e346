#pragma once
// A check of an invariant the code states, on in every build: every preset compiles with NDEBUG,
// so an assert would never run where the tests run. A broken invariant ends the process at once
// rather than let a command go on to write a byte it should not.

namespace durodivavu {

[[noreturn]] void InvariantBroken(const char* file, int line);

// The caller's file and line by default (both compilers the project builds with have these).
inline void Check(bool invariant, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  if (!invariant) [[unlikely]] InvariantBroken(file, line);
}

}  // namespace durodivavu
