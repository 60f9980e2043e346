/*
 * Checks how settings fields travel to and from named constants inside a script data image held in
 * memory. The fixture builds an image with known values, remembers where each value lies and hands
 * the stream to the write and read functions. The tests then compare raw bytes as well as the
 * settings read back. Names that cannot be located are appended to a list the caller owns, so an
 * empty list at the end means every lookup succeeded.
 */
#include "patch/constants/direct_constants.h"

#include <gtest/gtest.h>

#include "patch/datafile/data_stream.h"
#include "settings/trade_multiplier_texts.h"
#include "tests/support/script_data_builder.h"

using namespace durodivavu;

namespace {

using testdata::ScriptDataBuilder;

class DirectConstants : public ::testing::Test {
 protected:
  void SetUp() override {
    builder_.Int("LP_PER_LEVEL", 10)
        .Int("LP_PER_LEVEL_MAX", 77)  // begins with a direct constant's name
        .Int("HP_PER_LEVEL", 300)     // above one byte: only the low byte is carried
        .Int("XP_PER_VICTORY", 7)
        .Int("SPL_COST_SCROLL", 5)
        .Float("TRADE_VALUE_MULTIPLIER", {0x9A, 0x99, 0x19, 0x3E});
    stream_ = DataStream::FromBytes(builder_.Build(2000));
    positions_ = builder_.ValuePositions();
  }

  // The lookup uses at(), so a name the builder did not record throws instead of yielding a wrong
  // offset. Four bytes come back although a direct constant carries one, which exposes unwanted
  // changes to the upper three.
  std::vector<unsigned char> ValueBytes(const std::string& name) const {
    const auto& bytes = testdata::StreamBytes(*stream_);
    auto at = bytes.begin() + positions_.at(name);
    return {at, at + 4};
  }

  ScriptDataBuilder builder_;
  std::unique_ptr<DataStream> stream_;
  std::map<std::string, std::int32_t> positions_;
  MissingNames missing_;
};

TEST_F(DirectConstants, WriteAndReadBackOneLowByteEach) {
  DurodivavuSettings s;
  s.m_nSkillPoints = 20;
  s.m_nHealthPoints = 12;
  s.m_nXpPerKill = 255;  // a tenth, truncated: 25
  s.m_nScrollMana = 3;
  WriteDirectConstants(*stream_, s, DataFileClass::WithAddOn, missing_);
  EXPECT_TRUE(missing_.empty());
  EXPECT_EQ(ValueBytes("LP_PER_LEVEL"), (std::vector<unsigned char>{20, 0, 0, 0}));
  // The whole name has to match: stopping at the shared beginning could put the 20 here.
  EXPECT_EQ(ValueBytes("LP_PER_LEVEL_MAX"), (std::vector<unsigned char>{77, 0, 0, 0}));
  // 300 is stored as 2C 01. Only the 2C is replaced by 0C, so the 01 still adds 256 to the 12.
  EXPECT_EQ(ValueBytes("HP_PER_LEVEL"), (std::vector<unsigned char>{12, 1, 0, 0}));  // 268
  EXPECT_EQ(ValueBytes("XP_PER_VICTORY"), (std::vector<unsigned char>{25, 0, 0, 0}));
  EXPECT_EQ(ValueBytes("SPL_COST_SCROLL"), (std::vector<unsigned char>{3, 0, 0, 0}));

  DurodivavuSettings read;
  // Nothing rewinds the stream between the two calls, so the reader has to find its names wherever
  // the writer left the position.
  ReadDirectConstants(*stream_, read, DataFileClass::WithAddOn, missing_);
  EXPECT_EQ(read.m_nSkillPoints, 20);
  EXPECT_EQ(read.m_nHealthPoints, 12);
  EXPECT_EQ(read.m_nXpPerKill, 250);
  EXPECT_EQ(read.m_nScrollMana, 3);
}

TEST_F(DirectConstants, ReadTakesTheLowestByteOnly) {
  DurodivavuSettings read;
  ReadDirectConstants(*stream_, read, DataFileClass::WithAddOn, missing_);
  EXPECT_EQ(read.m_nHealthPoints, 44);  // 300 is 2C 01
  EXPECT_EQ(read.m_nXpPerKill, 70);
}

TEST_F(DirectConstants, EveryOneByteValueRoundTrips) {
  for (int v = 0; v <= 255; ++v) {
    DurodivavuSettings s;
    s.m_nSkillPoints = s.m_nHealthPoints = s.m_nScrollMana = v;
    // Multiples of ten survive the division by ten: 255 * 10 = 2550 is stored as 255 and read back
    // as 2550.
    s.m_nXpPerKill = v * 10;
    WriteDirectConstants(*stream_, s, DataFileClass::WithAddOn, missing_);
    DurodivavuSettings read;
    ReadDirectConstants(*stream_, read, DataFileClass::WithAddOn, missing_);
    // Both objects start from the defaults, so comparing them whole also shows that no other field
    // was disturbed.
    ASSERT_EQ(read, s) << v;
  }
}

TEST_F(DirectConstants, TheBaseGameWithoutTheAddOnSkipsTheScrollCost) {
  DurodivavuSettings s;
  s.m_nScrollMana = 99;
  WriteDirectConstants(*stream_, s, DataFileClass::BaseGame, missing_);
  EXPECT_EQ(ValueBytes("SPL_COST_SCROLL")[0], 5);
  DurodivavuSettings read;
  // 42 differs from the stored 5 and the refused 99, so a field left alone cannot be mistaken for
  // one that was read.
  read.m_nScrollMana = 42;
  ReadDirectConstants(*stream_, read, DataFileClass::BaseGame, missing_);
  EXPECT_EQ(read.m_nScrollMana, 42);
}

// The bytes are little-endian single-precision floats: 9A 99 19 3E is 0x3E19999A, about 0.15, and
// FF FF 7F 3F is the largest float below 1.0. One stream serves all rows, so each write has to
// replace the pattern of the row before.
TEST_F(DirectConstants, TradeMultiplierTextsMapToTheirBytesBothWays) {
  struct Row {
    const char* text;
    std::vector<unsigned char> bytes;
  };
  const Row rows[] = {{durodivavu::kTradeAotwDefault, {0x9A, 0x99, 0x19, 0x3E}},
                      {durodivavu::kTradeV2Default, {0x9A, 0x99, 0x99, 0x3E}},
                      {durodivavu::kTradeHalf, {0x00, 0x00, 0x00, 0x3F}},
                      {durodivavu::kTradeEqualPrices, {0xFF, 0xFF, 0x7F, 0x3F}}};
  for (const Row& row : rows) {
    EXPECT_TRUE(WriteTradeMultiplier(*stream_, row.text, missing_));
    EXPECT_EQ(ValueBytes("TRADE_VALUE_MULTIPLIER"), row.bytes) << row.text;
    EXPECT_EQ(ReadTradeMultiplier(*stream_, missing_), row.text);
  }
  EXPECT_TRUE(missing_.empty());
}

// A text has to match a known one exactly; a bare number is not parsed. Refusing a text is not a
// missing name, so the list stays empty.
TEST_F(DirectConstants, UnknownTextsAndBytesAreNotTaken) {
  const std::vector<unsigned char> before = ValueBytes("TRADE_VALUE_MULTIPLIER");
  for (const char* text : {"0.5 ", "0.15", "0.25 (v2 default)", ""}) {
    EXPECT_FALSE(WriteTradeMultiplier(*stream_, text, missing_)) << text;
  }
  EXPECT_EQ(ValueBytes("TRADE_VALUE_MULTIPLIER"), before);

  ScriptDataBuilder one, quarter;
  // Exactly 1.0, one representable step above the equal-prices pattern, and below it exactly 0.25.
  // Neither is rounded to a neighbouring text.
  one.Float("TRADE_VALUE_MULTIPLIER", {0x00, 0x00, 0x80, 0x3F});
  quarter.Float("TRADE_VALUE_MULTIPLIER", {0x00, 0x00, 0x80, 0x3E});
  EXPECT_EQ(ReadTradeMultiplier(*DataStream::FromBytes(one.Build(100)), missing_), "");
  EXPECT_EQ(ReadTradeMultiplier(*DataStream::FromBytes(quarter.Build(100)), missing_), "");
  EXPECT_TRUE(missing_.empty());
}

TEST(DirectConstantsMissing, AreReportedAndNothingIsWrittenOrRead) {
  // The raw piece further down is 4 + 12 + 1 = 17 bytes long. Its length is passed explicitly
  // because a plain literal would end at the first embedded zero byte.
  ScriptDataBuilder builder;
  builder.Int("HP_PER_LEVEL", 12);
  // A name so close to the end that its value would lie past it counts as missing too.
  builder.Raw(std::string("\1\0\0\0LP_PER_LEVEL\n", 17) + std::string(28, '\0'));
  auto stream = DataStream::FromBytes(builder.Build());
  const std::vector<unsigned char> before = testdata::StreamBytes(*stream);

  DurodivavuSettings s;
  s.m_nSkillPoints = 1;
  s.m_nHealthPoints = 2;
  MissingNames missing;
  WriteDirectConstants(*stream, s, DataFileClass::WithAddOn, missing);
  // The result says whether the text is known, not whether a value was written; the absent
  // constant shows up in the list alone.
  EXPECT_TRUE(WriteTradeMultiplier(*stream, durodivavu::kTradeHalf, missing));
  EXPECT_EQ(missing, (MissingNames{"LP_PER_LEVEL", "XP_PER_VICTORY", "SPL_COST_SCROLL", "TRADE_VALUE_MULTIPLIER"}));
  EXPECT_EQ(stream->Size(), static_cast<std::int32_t>(before.size()));
  EXPECT_FALSE(stream->WriteFailed());

  DurodivavuSettings read;
  read.m_nSkillPoints = 9;
  // The calls append, so the names from the write have to go before the reads are judged.
  missing.clear();
  ReadDirectConstants(*stream, read, DataFileClass::WithAddOn, missing);
  EXPECT_EQ(read.m_nSkillPoints, 9);
  EXPECT_EQ(read.m_nHealthPoints, 2);
  EXPECT_EQ(ReadTradeMultiplier(*stream, missing), "");
  EXPECT_EQ(missing, (MissingNames{"LP_PER_LEVEL", "XP_PER_VICTORY", "SPL_COST_SCROLL", "TRADE_VALUE_MULTIPLIER"}));
}

}  // namespace
