/*
 * Checks ConstantChanges, which compares two images of the script data and tells each difference
 * as a name with its value before and after. The tests build an image, with ScriptDataBuilder or
 * by hand, copy it, overwrite a few bytes in the copy and compare the whole returned list. An
 * extra, missing or misplaced entry therefore fails as much as a wrong text does.
 */
#include "patch/constants/constant_changes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "tests/support/script_data_builder.h"

using namespace durodivavu;

namespace durodivavu {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// ConstantChange; otherwise a failed comparison would not print the change in this form.
inline void PrintTo(const ConstantChange& change, std::ostream* out) {
  *out << change.name << " " << change.now << " -> " << change.after;
}
}  // namespace durodivavu

namespace {

struct ChangeCase {
  const char* what;
  const char* name;
  int offset;  // into the value
  // Its length decides how many bytes are overwritten; the rest of the value stays as built.
  std::vector<unsigned char> after;  // from that offset on
  ConstantChange expected;
};

// Each constant's value read the way its field reads it, wherever in the value the change lies.
TEST(ConstantChanges, EachValueIsToldAsItsFieldReadsIt) {
  testdata::ScriptDataBuilder builder;
  builder.Int("LP_PER_LEVEL", 10)
      .Int("XP_PER_VICTORY", 10)
      .Int("SPL_DAMAGE_FIREBOLT", 0x0132)
      .Int("AB", 7)
      .Float("TRADE_VALUE_MULTIPLIER", {0x9A, 0x99, 0x19, 0x3E});
  const std::vector<unsigned char> before = builder.Build();
  const auto positions = builder.ValuePositions();

  // Integers lie low byte first: 0x0132 is 306, so 0x33 at offset 0 gives 307, and 0x02 at offset
  // 1 gives 0x0232, which is 562. XP_PER_VICTORY is told as ten times its stored number, 10 as
  // 100. A multiplier that matches no entry is told by its four bytes in hex.
  const ChangeCase cases[] = {
      {"a one-byte direct constant", "LP_PER_LEVEL", 0, {25}, {"LP_PER_LEVEL", "10", "25"}},
      {"experience per kill, in percent", "XP_PER_VICTORY", 0, {15}, {"XP_PER_VICTORY", "100", "150"}},
      {"an indexed constant, low byte", "SPL_DAMAGE_FIREBOLT", 0, {0x33}, {"SPL_DAMAGE_FIREBOLT", "306", "307"}},
      {"an indexed constant, high byte only", "SPL_DAMAGE_FIREBOLT", 1, {0x02}, {"SPL_DAMAGE_FIREBOLT", "306", "562"}},
      {"both bytes of a value, a short name", "AB", 0, {8, 1}, {"AB", "7", "264"}},
      {"the multiplier to another entry", "TRADE_VALUE_MULTIPLIER", 0, {0x00, 0x00, 0x00, 0x3F},
       {"TRADE_VALUE_MULTIPLIER", "0.15 (AotW default)", "0.5"}},
      {"the multiplier to no entry, its last byte", "TRADE_VALUE_MULTIPLIER", 3, {0x3F},
       {"TRADE_VALUE_MULTIPLIER", "0.15 (AotW default)", "9A 99 19 3F"}},
  };
  for (const ChangeCase& c : cases) {
    std::vector<unsigned char> after = before;
    const std::size_t at = static_cast<std::size_t>(positions.at(c.name) + c.offset);
    for (std::size_t i = 0; i < c.after.size(); ++i) after[at + i] = c.after[i];
    EXPECT_EQ(ConstantChanges(before, after),
              std::vector<ConstantChange>{c.expected})
        << c.what;
  }
}

TEST(ConstantChanges, OneLinePerValueInFileOrderAndAByteOutsideAnyValueByItsPosition) {
  testdata::ScriptDataBuilder builder;
  builder.Int("SPL_DAMAGE_A", 300).Int("SPL_DAMAGE_B", 20);
  const std::vector<unsigned char> before = builder.Build();
  const auto positions = builder.ValuePositions();
  std::vector<unsigned char> after = before;
  const auto a = static_cast<std::size_t>(positions.at("SPL_DAMAGE_A"));
  const auto b = static_cast<std::size_t>(positions.at("SPL_DAMAGE_B"));
  after[a] = 0x90;
  after[a + 1] = 0x02;  // 300 -> 656
  after[b] = 30;
  // Flipping all bits makes the byte differ whatever the builder put there. It lies between the
  // two values, so its line is expected between theirs.
  after[b - 10] ^= 0xFF;  // among the bytes no command writes
  const std::vector<ConstantChange> expected = {{"SPL_DAMAGE_A", "300", "656"},
                                                {"byte " + std::to_string(b - 10), std::to_string(before[b - 10]),
                                                 std::to_string(after[b - 10])},
                                                {"SPL_DAMAGE_B", "20", "30"}};
  EXPECT_EQ(ConstantChanges(before, after), expected);
}

// The skipped bytes are whatever the compiler put there: a line feed among them behind a name byte
// looks like the end of a name, nearer to the changed byte than the constant's own.
TEST(ConstantChanges, ALineFeedAmongTheSkippedBytesEndsNoName) {
  std::string bytes = "\x01TRADE_VALUE_MULTIPLIER\n";
  std::string skipped(28, '\0');
  skipped[1] = 'A';
  skipped[2] = '\n';
  bytes += skipped + "\x9A\x99\x19\x3E";
  const std::vector<unsigned char> before(bytes.begin(), bytes.end());
  std::vector<unsigned char> after = before;
  const std::size_t last = before.size() - 1;
  // The nearest line feed before this byte is the planted one among the 28 skipped bytes, but the
  // name expected is the one that ends right before them.
  after[last] = 0x3F;
  EXPECT_EQ(ConstantChanges(before, after),
            (std::vector<ConstantChange>{{"TRADE_VALUE_MULTIPLIER", "0.15 (AotW default)", "9A 99 19 3F"}}));
}

}  // namespace
