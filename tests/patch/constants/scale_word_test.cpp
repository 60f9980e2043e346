/*
 * Pins the arithmetic that scales a 16-bit value, given as low and high byte, by a percentage. The
 * percentage first becomes a single-precision factor, and that factor's rounding is part of the
 * expected results. The tests combine worked examples with sweeps over whole ranges.
 */
#include "patch/constants/scale_word.h"

#include <gtest/gtest.h>

using namespace durodivavu;

namespace {

struct Example {
  int percentage;
  unsigned lo, hi;
  unsigned resultLo, resultHi;
};

// The worked examples, with a result that overflows 16 bits saturating instead of wrapping.
const Example kExamples[] = {
    {100, 0xD2, 0x04, 0xD2, 0x04}, {150, 0x19, 0x00, 0x25, 0x00}, {50, 0x03, 0x00, 0x01, 0x00},
    {125, 0x1A, 0x00, 0x20, 0x00}, {70, 0x0A, 0x00, 0x07, 0x00},  {70, 0x05, 0x00, 0x03, 0x00},
    {33, 0x64, 0x00, 0x21, 0x00},  {110, 0x05, 0x00, 0x05, 0x00}, {109, 0x3A, 0x07, 0xE1, 0x07},
    {150, 0x34, 0x12, 0x4E, 0x1B}, {1000, 0x99, 0x19, 0xFA, 0xFF}, {1000, 0x58, 0x1B, 0xFF, 0xFF},
    {0, 0xF4, 0x01, 0x00, 0x00},   {1000, 0xFF, 0xFF, 0xFF, 0xFF}, {101, 0xFF, 0xFF, 0xFF, 0xFF},
};

// An exact half goes down here: 150% of 25 is 37.5 and gives 37. 109% of 1850 gives 2017, because
// the factor lies slightly above 1.09 and lifts the product just over 2016.5. 1000% of 7000 would
// be 70000 and stops at 65535.
TEST(ScaleWord, GivesTheWorkedExamples) {
  for (const Example& e : kExamples) {
    std::uint16_t result = ScaleWord(static_cast<std::uint8_t>(e.lo), static_cast<std::uint8_t>(e.hi),
                                     PercentFactor(e.percentage));
    EXPECT_EQ(result, e.resultLo + 256 * e.resultHi)
        << e.percentage << "% of " << (e.lo + 256 * e.hi);
  }
}

TEST(ScaleWord, FactorIsTheSinglePrecisionProduct) {
  EXPECT_EQ(PercentFactor(109), 1.09000003337860107421875f);
  EXPECT_EQ(PercentFactor(70), 0.699999988079071044921875f);
  EXPECT_EQ(PercentFactor(150), 1.5f);
  EXPECT_EQ(PercentFactor(0), 0.0f);
}

TEST(ScaleWord, HundredPercentKeepsAndZeroClearsEveryValue) {
  for (unsigned value = 0; value <= 0xFFFF; ++value) {
    auto lo = static_cast<std::uint8_t>(value & 0xFF), hi = static_cast<std::uint8_t>(value >> 8);
    ASSERT_EQ(ScaleWord(lo, hi, PercentFactor(100)), value);
    ASSERT_EQ(ScaleWord(lo, hi, PercentFactor(0)), 0);
  }
}

// Factors such as 0.7 are inexact, yet the error must not push a result off its whole number.
TEST(ScaleWord, HundredScaledByAnyPercentageIsThatPercentage) {
  for (int p = 0; p <= 1000; ++p) ASSERT_EQ(ScaleWord(100, 0, PercentFactor(p)), p) << p;
}

}  // namespace
