// What the data stream writes to the file at close, as the file seam sees it.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "patch/datafile/data_stream.h"
#include "tests/platform/file_faults.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/temp_dir.h"

using namespace durodivavu;

namespace {

// Changed bytes reach the file in file order, whatever order they were written in, each run of
// adjacent ones as one write and never an unchanged byte between them: another program's bytes
// there are never written over with what was read.
TEST(DataStreamWrites, InFileOrderEachRunOfAdjacentChangesInOneWrite) {
  testdata::ScopedWorkingDirectory dir;
  const std::vector<unsigned char> original(30000, 'o');
  testdata::WriteFile("data.bin", original);
  auto stream = DataStream::Open("data.bin", DataStream::Access::ReadWrite);
  ASSERT_TRUE(stream);
  fault::RecordOperations();
  for (std::int32_t at : {9000, 100, 105, 8400, 20001, 20000, 4202, 29999}) {
    stream->Seek(at);
    stream->WriteByte('w');
  }
  EXPECT_TRUE(stream->Close());
  std::vector<std::pair<std::size_t, std::size_t>> writes;
  for (const fault::OperationRecord& op : fault::RecordedOperations()) {
    if (op.operation == fault::FileOperation::WriteAt) writes.emplace_back(op.offset, op.count);
  }
  fault::StopRecording();
  const std::vector<std::pair<std::size_t, std::size_t>> expected = {{100, 1},  {105, 1},   {4202, 1}, {8400, 1},
                                                                     {9000, 1}, {20000, 2}, {29999, 1}};
  EXPECT_EQ(writes, expected);
}

// Only bytes that differ from what the file held are written back: a byte written as it was, or
// changed and then changed back, costs no write and is never copied from the snapshot.
TEST(DataStreamWrites, OnlyChangedBytesAreWritten) {
  testdata::ScopedWorkingDirectory dir;
  testdata::WriteFile("data.bin", std::vector<unsigned char>(30000, 'o'));
  auto stream = DataStream::Open("data.bin", DataStream::Access::ReadWrite);
  ASSERT_TRUE(stream);
  fault::RecordOperations();
  for (const auto& [at, byte] : std::vector<std::pair<std::int32_t, unsigned char>>{
           {5000, 'o'}, {12000, 'x'}, {12000, 'o'}, {20000, 'w'}, {20001, 'o'}}) {
    stream->Seek(at);
    stream->WriteByte(byte);
  }
  EXPECT_TRUE(stream->Close());
  std::vector<std::pair<std::size_t, std::size_t>> writes;
  for (const fault::OperationRecord& op : fault::RecordedOperations()) {
    if (op.operation == fault::FileOperation::WriteAt) writes.emplace_back(op.offset, op.count);
  }
  fault::StopRecording();
  EXPECT_EQ(writes, (std::vector<std::pair<std::size_t, std::size_t>>{{20000, 1}}));
}

}  // namespace
