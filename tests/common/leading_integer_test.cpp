/*
 * Checks that LeadingInteger takes the number a text begins with, gives 0 where there is none, and
 * holds what 32 bits cannot carry at the nearer end.
 */
#include "common/leading_integer.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

using namespace durodivavu;

namespace {

TEST(LeadingInteger, ReadsAsAtoiDoes) {
  // Reading ends at the first character that cannot continue the number, so "12a" gives 12, while
  // "- 5" gives 0 because a blank follows the sign.
  const std::pair<std::string_view, std::int32_t> cases[] = {
      {"", 0},        {"abc", 0},       {"1001", 1001},   {"0255", 255},  {"  42", 42}, {"\t\n 7", 7},
      {"12a", 12},    {"1 2", 1},       {"-15", -15},     {"+8", 8},      {"- 5", 0},   {"-", 0},
      {"2147483647", 2147483647},       {"-2147483648", -2147483647 - 1}, {"00000000000000001000", 1000},
  };
  for (auto [text, value] : cases) EXPECT_EQ(durodivavu::LeadingInteger(text), value) << text;
}

// For instance, 4294968296 is 2^32 + 1000 and would come out as 1000.
TEST(LeadingInteger, LongDigitStringsStopAtTheEndsOf32BitsInsteadOfWrapping) {
  // Each would wrap to a small number or below zero if read modulo 2^32.
  const std::pair<std::string_view, std::int32_t> cases[] = {
      {"2147483648", 2147483647},           {"4294967297", 2147483647},
      {"4294968296", 2147483647},           {"99999999999999999999999999", 2147483647},
      {"-2147483649", -2147483647 - 1},     {"-4294967295", -2147483647 - 1},
      {"-99999999999999999999999999", -2147483647 - 1},
  };
  for (auto [text, value] : cases) EXPECT_EQ(durodivavu::LeadingInteger(text), value) << text;
}

}  // namespace
