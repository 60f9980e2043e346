#include "common/check.h"

#include <gtest/gtest.h>

namespace {

// The checks run in the builds the tests run, Release ones included.
TEST(CheckDeathTest, ABrokenInvariantEndsTheProcessAndSaysWhere) {
  EXPECT_DEATH(durodivavu::Check(1 + 1 == 3), "invariant is broken at .*check_test.cpp");
  durodivavu::Check(true);
}

}  // namespace
