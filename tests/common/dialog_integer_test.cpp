/*
 * Holds ParseDialogInteger to its two outcomes: a text that is one whole decimal number gives its
 * value, and anything else gives nullopt.
 */
#include "common/dialog_integer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

using namespace durodivavu;

namespace {

TEST(ParseDialogInteger, OneDecimalIntegerWithBlanksAroundIt) {
  const std::pair<std::string_view, std::int32_t> cases[] = {
      {"0", 0},         {"42", 42},           {"  17 ", 17},       {"\t-3\t", -3},
      {"+5", 5},        {"0255", 255},        {"-0", 0},           {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},       {"00000000000000000001", 1},
  };
  for (auto [text, value] : cases) EXPECT_EQ(durodivavu::ParseDialogInteger(text), value) << text;
}

TEST(ParseDialogInteger, AnythingElseFails) {
  // Tabs and spaces around a number pass, but a newline does not. One step beyond either end of
  // the 32-bit range fails instead of being held there.
  for (std::string_view text : {"", "   ", "-", "+", "12a", "a12", "1 2", "1.5", "0x10", "- 5", "--5", "5-",
                                "2147483648", "-2147483649", "99999999999999999999", "1\n"}) {
    EXPECT_EQ(durodivavu::ParseDialogInteger(text), std::nullopt) << text;
  }
}

}  // namespace
