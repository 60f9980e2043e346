/*
 * Checks the two line readers on plain strings. Both work through a cursor that the caller owns:
 * it starts at 0, and a call takes one line and leaves the cursor behind its line break.
 * ReadTextLine gives nullopt only at the end of the text, while ReadIntLine also gives it for a
 * line without a usable number.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "settings/read_int_line.h"
#include "settings/read_text_line.h"

using namespace durodivavu;

namespace {

std::vector<std::optional<std::string>> AllLines(std::string_view text) {
  std::vector<std::optional<std::string>> lines;
  std::size_t cursor = 0;
  while (true) {
    std::optional<std::string_view> line = ReadTextLine(text, cursor);
    // An empty line comes back as an empty view, which is a value, so only the end of the text
    // stops the loop.
    if (!line) break;
    lines.emplace_back(std::string(*line));
  }
  return lines;
}

// A line ends at LF, CRLF or a lone CR (an editor that saves old Mac line ends).
TEST(ReadTextLine, TakesLinesWholeWithoutTheirLineBreaks) {
  using Lines = std::vector<std::optional<std::string>>;
  const std::string longLine(1000, 'x');
  EXPECT_EQ(AllLines("first\r\nsecond\n\nlast"), (Lines{"first", "second", "", "last"}));
  EXPECT_EQ(AllLines("a\rb\n\r\n"), (Lines{"a", "b", ""}));
  EXPECT_EQ(AllLines("a\r\rb\r"), (Lines{"a", "", "b"}));
  EXPECT_EQ(AllLines("a\n\rb"), (Lines{"a", "", "b"}));  // LF then CR: two line breaks
  EXPECT_EQ(AllLines(longLine + "\r\n" + longLine), (Lines{longLine, longLine}));
  EXPECT_EQ(AllLines("one\n"), (Lines{"one"}));  // no empty line after the last line break
  EXPECT_EQ(AllLines(""), Lines{});
}

TEST(ReadIntLine, ReadsTheNumberAtTheStartOfALineAndMovesPastIt) {
  struct Case {
    std::string line;
    std::optional<std::int32_t> number;
  };
  const Case cases[] = {
      {"8888", 8888},
      {"-15", -15},
      {"+7", 7},
      {"  42", 42},
      {"\t-3", -3},
      {"12abc", 12},
      {"-0", 0},
      {"2147483647", std::numeric_limits<std::int32_t>::max()},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {std::string(300, '0') + "5", 5},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"-", std::nullopt},
      {"+-5", std::nullopt},
      {"- 5", std::nullopt},
      {"x5", std::nullopt},
  };
  for (const Case& c : cases) {
    for (const char* lineBreak : {"\n", "\r\n", "\r"}) {
      // The 7 on a second line shows that the whole first line was passed, number or not: after
      // "12abc" neither "abc" nor the LF of a CRLF may be left for the next read. The third read
      // then finds the text used up.
      const std::string text = c.line + lineBreak + "7";
      std::size_t cursor = 0;
      EXPECT_EQ(ReadIntLine(text, cursor), c.number) << '"' << c.line << '"';
      EXPECT_EQ(ReadIntLine(text, cursor), 7) << '"' << c.line << '"';
      EXPECT_EQ(ReadIntLine(text, cursor), std::nullopt);
    }
  }
}

}  // namespace
