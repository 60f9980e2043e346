#pragma once
// The program's own words in the boxes of Apply and Import that more than one scenario expects.
#include "tests/e2e/scenario.h"
#include "tests/support/expected_texts.h"

namespace e2e {

// The full path Apply shows first: the registered installation directory and the fixed path.
inline constexpr const char* kDataFileShown = "C:\\Games\\Varnok II\\_work\\Data\\scripts\\_compiled\\Varnok.dat";
inline constexpr const char* kAppliedText = testdata::kApplyDoneText;
inline constexpr const char* kImportedText =
    testdata::kImportDoneText;

// An Apply without index files: one box for each index, in the order the indexes are made.
inline ShownBoxes FirstUseBoxes() {
  return {
      {"First modification", "Creating spell index..."},
      {"First modification", "Creating spell index (part 2)..."},
      {"First modification", "Creating rune index..."},
      {"First modification", "Creating weapon index (conditions)..."},
      {"First modification", "Creating weapon index (damage)..."},
      {"First modification", "Creating quest index..."},
  };
}

}  // namespace e2e
