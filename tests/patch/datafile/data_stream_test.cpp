/*
 * Checks DataStream, a byte stream with a position and an end indicator, made from bytes in memory
 * or opened on a file. Its size is fixed: a write past the end is refused and makes Close return
 * false. Writes stay in the stream until Close puts them in the file, so the file tests close the
 * stream before they compare the contents on disk. The last test covers what the stream remembers
 * of the bytes it overwrote.
 */
#include "patch/datafile/data_stream.h"

#include <gtest/gtest.h>

#include "tests/support/script_data_builder.h"
#include "tests/support/temp_dir.h"

using namespace durodivavu;

namespace {

TEST(DataStream, IndicatorIsSetByAFailedReadAndClearedBySeeks) {
  auto stream = DataStream::FromBytes({'A', 'B'});
  EXPECT_EQ(stream->ReadByte(), 'A');
  EXPECT_EQ(stream->ReadByte(), 'B');
  EXPECT_FALSE(stream->Eof());  // the last byte read does not set it
  EXPECT_EQ(stream->ReadByte(), -1);
  EXPECT_TRUE(stream->Eof());
  stream->SeekToEnd();
  EXPECT_FALSE(stream->Eof());
  EXPECT_EQ(stream->Tell(), 2);
  // A refused seek leaves the position where it was, so Tell still gives 2.
  EXPECT_FALSE(stream->Seek(-1));
  EXPECT_EQ(stream->Tell(), 2);
  stream->Rewind();
  EXPECT_EQ(stream->ReadByte(), 'A');
}

TEST(DataStream, WritesReachTheFileAtTheirOffsetsAndNeverGrowIt) {
  testdata::ScopedWorkingDirectory dir;
  testdata::WriteFile("data.bin", {'0', '1', '2', '3', '4', '5'});
  {
    auto stream = DataStream::Open("data.bin", DataStream::Access::ReadWrite);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Size(), 6);
    stream->Seek(1);
    EXPECT_TRUE(stream->WriteByte('a'));
    stream->Seek(4);
    EXPECT_TRUE(stream->WriteByte('b'));
    // Each write moves the position on by one: b went to 4, c goes to 5, the last place, and the
    // next write would fall on 6, the size.
    EXPECT_TRUE(stream->WriteByte('c'));
    EXPECT_FALSE(stream->WriteByte('d'));  // past the end: refused
    // One refused write is enough for false, yet the three accepted bytes still reach the file, as
    // the comparison below shows.
    EXPECT_FALSE(stream->Close());         // and reported
  }
  EXPECT_EQ(testdata::ReadFile("data.bin"), (std::vector<unsigned char>{'0', 'a', '2', '3', 'b', 'c'}));
}

TEST(DataStream, ChangesReachTheFileOnlyAtCloseAndAClosedStreamHoldsNothing) {
  testdata::ScopedWorkingDirectory dir;
  // The length is three times 4096 and five more, so it is no multiple of 4096, and the write
  // below falls on the first byte of the second 4096.
  const std::vector<unsigned char> original(3 * 4096 + 5, 'o');
  testdata::WriteFile("data.bin", original);
  auto stream = DataStream::Open("data.bin", DataStream::Access::ReadWrite);
  ASSERT_TRUE(stream);
  stream->Seek(4096);
  ASSERT_TRUE(stream->WriteByte('w'));
  EXPECT_EQ(testdata::ReadFile("data.bin"), original);  // the bytes are this process's own until then
  EXPECT_EQ(testdata::StreamBytes(*stream)[4096], 'w');
  EXPECT_TRUE(stream->Close());
  // After Close the stream behaves like an empty one: reads give -1 and writes are refused, so
  // nothing can follow the bytes already put in the file.
  EXPECT_EQ(stream->Size(), 0);
  stream->Rewind();
  EXPECT_EQ(stream->ReadByte(), -1);
  EXPECT_FALSE(stream->WriteByte('x'));
  std::vector<unsigned char> expected = original;
  expected[4096] = 'w';
  EXPECT_EQ(testdata::ReadFile("data.bin"), expected);
}

TEST(DataStream, EmptyFileOpensAsAnEmptyStream) {
  testdata::ScopedWorkingDirectory dir;
  testdata::WriteFile("data.bin", {});
  auto stream = DataStream::Open("data.bin", DataStream::Access::ReadWrite);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->Size(), 0);
  EXPECT_EQ(stream->ReadByte(), -1);
  EXPECT_TRUE(stream->Eof());
  // With size 0 the first position is already the end, so there is no place to write, and the
  // refusal makes Close return false here too.
  EXPECT_FALSE(stream->WriteByte('x'));
  EXPECT_FALSE(stream->Close());
  EXPECT_TRUE(testdata::ReadFile("data.bin").empty());
}

TEST(DataStream, ReadOnlyStreamRefusesWritesAndMissingFileDoesNotOpen) {
  testdata::ScopedWorkingDirectory dir;
  EXPECT_FALSE(DataStream::Open("absent.bin", DataStream::Access::ReadOnly));
  testdata::WriteFile("data.bin", {'x'});
  auto stream = DataStream::Open("data.bin", DataStream::Access::ReadOnly);
  ASSERT_TRUE(stream);
  EXPECT_FALSE(stream->WriteByte('y'));
  stream->Close();
  EXPECT_EQ(testdata::ReadFile("data.bin"), std::vector<unsigned char>{'x'});
}

}  // namespace

namespace {

TEST(DataStream, ScatteredWritesLandExactlyAndTheRestStaysAsItWas) {
  testdata::ScopedWorkingDirectory dir;
  std::vector<unsigned char> bytes(20000);
  // The values wrap at 256, and none of the five places written below holds 0xEE already, so a
  // lost write would show.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7);
  testdata::WriteFile("data.bin", bytes);
  {
    auto stream = DataStream::Open("data.bin", DataStream::Access::ReadWrite);
    ASSERT_TRUE(stream);
    // Out of order on purpose, with the last byte of the file among them, and 10 and 12 leaving an
    // untouched byte between them.
    for (std::int32_t at : {15000, 10, 12, 19999, 5000}) {
      stream->Seek(at);
      stream->WriteByte(0xEE);
      bytes[static_cast<std::size_t>(at)] = 0xEE;
    }
    EXPECT_TRUE(stream->Close());
  }
  EXPECT_EQ(testdata::ReadFile("data.bin"), bytes);
}

}  // namespace

namespace {

// The record of what the file held where it was written, against a plain model of it: out of file
// order, the same place written again (also back to its own byte), and one place written far more
// often than any index could ask.
TEST(DataStream, RecordOfTheFilesOwnBytesKeepsTheFirstOfEveryPlaceWhateverTheOrderOfTheWrites) {
  struct Write {
    std::int32_t at;
    unsigned char byte;
  };
  std::vector<Write> repeated;
  // Even steps write place 77, 10000 times in all; odd steps go round places 3 to 7. The last
  // value at each of the six differs from the file's own, so all six count as changed.
  for (int i = 0; i < 20000; ++i) repeated.push_back({i % 2 == 0 ? 77 : 3 + i % 5, static_cast<unsigned char>(i)});
  const std::vector<std::vector<Write>> cases = {
      {{90, 'a'}, {10, 'b'}, {50, 'c'}, {10, 'd'}, {11, 'e'}},
      {{40, 'x'}, {40, 40}},  // back to the file's own byte: no change
      {{99, 'z'}, {0, 'y'}, {98, 'w'}, {0, 0}, {1, 'v'}},
      repeated,
  };
  for (const std::vector<Write>& writes : cases) {
    std::vector<unsigned char> file(100);
    // Each byte holds its own position, so an original taken from the wrong place shows at once.
    for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<unsigned char>(i);
    std::vector<unsigned char> now = file;
    auto stream = DataStream::FromBytes(file);
    for (const Write& w : writes) {
      stream->Seek(w.at);
      ASSERT_TRUE(stream->WriteByte(w.byte));
      now[static_cast<std::size_t>(w.at)] = w.byte;
    }
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < file.size(); ++i) {
      if (now[i] != file[i]) changed.push_back(i);
      // Asked for every place, also those not written, where the original is simply the current
      // byte. In the first case place 10 gets b and then d, and its original must stay 10, not b.
      EXPECT_EQ(stream->OriginalByte(i), file[i]) << i;
    }
    EXPECT_EQ(stream->ChangedPositions(), changed);
    // Holds even for the second case, where place 40 is back at 40 and ChangedPositions is empty:
    // a write that was undone by a later one still leaves Changed true.
    EXPECT_TRUE(stream->Changed());
  }
}

}  // namespace
