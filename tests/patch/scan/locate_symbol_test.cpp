/*
 * Checks where LocateSymbol ends, what it returns and how it sets the stream's end-of-file
 * indicator, first on small hand-made files and then against a byte-at-a-time reference scanner on
 * random ones. The return value is the position behind the match plus the caller's offset; a
 * failed search returns the file size plus the offset, so the indicator is what tells the two
 * apart. Position and indicator stay in the stream and are the starting state of the next search.
 */
#include "patch/scan/locate_symbol.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "patch/datafile/data_stream.h"
#include "tests/support/reference_scanner.h"

using namespace durodivavu;

using namespace std::string_literals;

namespace {

std::unique_ptr<DataStream> StreamOf(const std::string& bytes) {
  return DataStream::FromBytes({bytes.begin(), bytes.end()});
}

struct Case {
  const char* file;
  const char* name;
  std::int32_t offset;
  bool found;
  std::int32_t result;
};

TEST(LocateSymbol, FindsWithoutBacktracking) {
  // A byte that breaks a partial match is consumed and not tried again as a first letter. In XXP_
  // the second X is lost that way and XP_ is missed, giving 4 + 0. In AXAXP_ the breaking byte is
  // an A, so the next X starts a match that ends at 6, and 6 + 29 gives 35.
  const Case cases[] = {
      {"AXP_B", "XP_", 0, true, 4},
      {"AAAB", "AAB", 7, false, 11},  // the third A fails against B and is consumed
      {"XXP_", "XP_", 0, false, 4},
      {"AB", "B", 3, true, 5},
      {"ABC", "BC", 0, true, 3},  // a match ending on the last byte is found
      {"", "A", 28, false, 28},
      {"AXAXP_", "XP_", 29, true, 35},
  };
  for (const Case& c : cases) {
    auto stream = StreamOf(c.file);
    EXPECT_EQ(LocateSymbol(c.name, *stream, 1, c.offset), c.result) << c.name << " in " << c.file;
    EXPECT_EQ(stream->Eof(), !c.found) << c.name << " in " << c.file;
  }
}

// The offset goes into the result alone and does not move the stream. A match on the last byte
// leaves the indicator clear; it is the read beyond the end that returns -1 and sets it.
TEST(LocateSymbol, LeavesTheStreamBehindTheMatch) {
  auto stream = StreamOf("AXP_B");
  LocateSymbol("XP_", *stream, 1, 0);
  EXPECT_EQ(stream->ReadByte(), 'B');
  EXPECT_FALSE(stream->Eof());

  auto atEnd = StreamOf("ABC");
  LocateSymbol("BC", *atEnd, 1, 0);
  EXPECT_FALSE(atEnd->Eof());
  EXPECT_EQ(atEnd->ReadByte(), -1);
  EXPECT_TRUE(atEnd->Eof());
}

TEST(LocateSymbol, IndicatorSetOnEntryStopsAForwardSearchOnly) {
  auto stream = StreamOf("XP_ AB XP_");
  LocateSymbol("ZZ", *stream, 1, 0);
  ASSERT_TRUE(stream->Eof());
  stream->SetScanState(2, true);
  // With the indicator set and no rewind, nothing is scanned: the result is the current position 2
  // plus the offset 5. A rewind clears the indicator and starts from 0.
  EXPECT_EQ(LocateSymbol("XP_", *stream, 0, 5), 7);
  EXPECT_TRUE(stream->Eof());
  EXPECT_EQ(LocateSymbol("XP_", *stream, 1, 0), 3);
  EXPECT_FALSE(stream->Eof());
  EXPECT_EQ(LocateSymbol("XP_", *stream, 0, 0), 10);  // forward from the previous hit
}

TEST(LocateSymbol, NameWithLineFeedAndBareNameReachTheSameValue) {
  // The s suffix keeps the zero bytes of the value, where a plain literal would end at the first
  // one.
  std::string file = "HDR" + std::string("LP_PER_LEVEL\n") + std::string(28, '\0') + "\x0A\0\0\0"s;
  auto stream = StreamOf(file);
  // Matching the line feed ends one byte later, so 28 here and 29 below lead to the same value
  // byte, at 44.
  std::int32_t withLineFeed = LocateSymbol("LP_PER_LEVEL\n", *stream, 1, 28);
  std::int32_t bare = LocateSymbol("LP_PER_LEVEL", *stream, 1, 29);
  EXPECT_EQ(withLineFeed, bare);
  EXPECT_EQ(bare, 3 + 12 + 1 + 28);
}

// The fast scanner must agree with the byte-at-a-time one on result, position and indicator.
TEST(LocateSymbol, AgreesWithTheByteAtATimeScanner) {
  const std::string alphabet = "ABXP_\n";
  std::mt19937 random(20261222);
  // Needs n of at least 1, since 0 - 1 would wrap around to a huge upper bound.
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  for (int round = 0; round < 20000; ++round) {
    std::string file, name;
    const std::size_t fileSize = pick(60);
    const std::size_t nameSize = 1 + pick(8);  // short names and long ones take different paths
    // With a single letter the file and name are all A, and small sets make broken partial matches
    // frequent.
    const std::size_t letters = 1 + pick(alphabet.size());
    for (std::size_t i = 0; i < fileSize; ++i) file += alphabet[pick(letters)];
    for (std::size_t i = 0; i < nameSize; ++i) name += alphabet[pick(letters)];
    // Plants the name in half of the files that are longer than it, so that successful searches
    // are common too.
    if (fileSize > nameSize && pick(2) == 0) file.replace(pick(fileSize - nameSize), nameSize, name);

    auto fast = StreamOf(file);
    auto reference = StreamOf(file);
    // Reaches from 0 to one past the end of the file.
    const std::int32_t start = static_cast<std::int32_t>(pick(fileSize + 2));
    const bool eofOnEntry = pick(4) == 0;
    const std::uint8_t rewind = pick(3) == 0 ? 1 : 0;
    fast->SetScanState(start, eofOnEntry);
    reference->SetScanState(start, eofOnEntry);
    for (int search = 0; search < 3; ++search) {  // chained searches carry position and indicator
      const std::int32_t offset = static_cast<std::int32_t>(pick(30));
      ASSERT_EQ(LocateSymbol(name, *fast, rewind, offset),
                testdata::ReferenceLocateSymbol(name, *reference, rewind, offset))
          << "name '" << name << "' file '" << file << "' start " << start;
      ASSERT_EQ(fast->Tell(), reference->Tell()) << name << " / " << file;
      ASSERT_EQ(fast->Eof(), reference->Eof()) << name << " / " << file;
    }
  }
}

}  // namespace
