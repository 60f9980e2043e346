#pragma once
// The two process-wide values as a fresh process has them, for the scope of a test and after it,
// so that no test sees what an earlier one left.
#include "patch/commands/data_file_check.h"
#include "settings/stored_dat_size.h"

namespace testdata {

class ScopedProcessValues {
 public:
  ScopedProcessValues() { Reset(); }
  ~ScopedProcessValues() { Reset(); }
  ScopedProcessValues(const ScopedProcessValues&) = delete;
  ScopedProcessValues& operator=(const ScopedProcessValues&) = delete;

 private:
  static void Reset() {
    durodivavu::g_bCompatMode = 0;
    durodivavu::g_nStoredDatSize = 0;
  }
};

}  // namespace testdata
