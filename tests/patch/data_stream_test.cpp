/*
 * Exercises a byte stream of fixed size, over memory and over a file: reads, seeks, the end
 * indicator, and writes that replace bytes without growing the file. A refused write is remembered
 * and makes the later close report failure.
 */
#include "patch/data_stream.h"

#include <gtest/gtest.h>

#include "tests/support/script_data_builder.h"
#include "tests/support/temp_dir.h"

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
  // A refused seek leaves the position where it was, here at the end.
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
    EXPECT_TRUE(stream->Flush());
    // Writing continues after a flush, and the refused fourth letter does not undo the bytes
    // accepted before it.
    stream->Seek(4);
    EXPECT_TRUE(stream->WriteByte('b'));
    EXPECT_TRUE(stream->WriteByte('c'));
    EXPECT_FALSE(stream->WriteByte('d'));  // past the end: refused
    EXPECT_FALSE(stream->Close());         // and reported
  }
  EXPECT_EQ(testdata::ReadFile("data.bin"), (std::vector<unsigned char>{'0', 'a', '2', '3', 'b', 'c'}));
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
