// What the data stream writes to the file at close, as the file seam sees it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "patch/datafile/data_stream.h"
#include "tests/platform/file_faults.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/temp_dir.h"

using namespace durodivavu;

namespace {

// Changed bytes reach the file in file order, whatever order they were written in, each run of
// adjacent ones in one write, and runs less than a page apart in one write with the bytes between
// them, which the read-back before the writes has just found as they were read; never a byte the
// read-back did not look at (it reads pieces of at most 64 KiB), so another program's bytes there
// are never written over with what was read.
TEST(DataStreamWrites, InFileOrderRunsLessThanAPageApartInOneWrite) {
  using Writes = std::vector<std::pair<std::size_t, std::size_t>>;
  const struct {
    const char* what;
    std::vector<std::int32_t> changed;
    Writes expected;
  } cases[] = {
      {"apart and out of order",
       {9000, 100, 105, 8400, 20001, 20000, 4202, 29999},
       {{100, 6}, {4202, 1}, {8400, 601}, {20000, 2}, {29999, 1}}},
      {"a page apart", {0, 4097, 8194}, {{0, 1}, {4097, 1}, {8194, 1}}},
      {"close, but in two read-back pieces", {0, 65530, 65540}, {{0, 1}, {65530, 1}, {65540, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testdata::ScopedWorkingDirectory dir;
    testdata::WriteFile("data.bin", std::vector<unsigned char>(70000, 'o'));
    auto stream = DataStream::Open("data.bin", DataStream::Access::ReadWrite);
    ASSERT_TRUE(stream);
    fault::RecordOperations();
    for (const std::int32_t at : c.changed) {
      stream->Seek(at);
      stream->WriteByte('w');
    }
    EXPECT_TRUE(stream->Close());
    Writes writes;
    for (const fault::OperationRecord& op : fault::RecordedOperations()) {
      if (op.operation == fault::FileOperation::WriteAt) writes.emplace_back(op.offset, op.count);
    }
    fault::StopRecording();
    EXPECT_EQ(writes, c.expected);
  }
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

namespace {

#ifndef _WIN32
// The position of every write the stream makes, as the seam records them.
std::vector<std::size_t> WriteOffsets() {
  std::vector<std::size_t> offsets;
  for (const fault::OperationRecord& op : fault::RecordedOperations()) {
    if (op.operation == fault::FileOperation::WriteAt) offsets.push_back(op.offset);
  }
  return offsets;
}

// The index of the first operation `what` recorded.
std::size_t First(fault::FileOperation what, std::size_t from = 0) {
  const auto& operations = fault::RecordedOperations();
  for (std::size_t i = from; i < operations.size(); ++i) {
    if (operations[i].operation == what) return i;
  }
  return operations.size();
}
#endif

class DataStreamClose : public ::testing::Test {
 protected:
  void SetUp() override { testdata::WriteFile("data.bin", original_); }
  void TearDown() override { fault::StopRecording(); }

  // A stream with three changed bytes far apart, each written back in a write of its own.
  std::unique_ptr<DataStream> Changed() {
    auto stream = DataStream::Open("data.bin", DataStream::Access::ReadWrite);
    EXPECT_TRUE(stream);
    for (std::int32_t at : {100, 15000, 29000}) {
      stream->Seek(at);
      stream->WriteByte('w');
    }
    return stream;
  }
  // The operations of a close of Changed(), for their indexes.
  void RecordOneClose() {
    auto stream = Changed();
    fault::RecordOperations();
    EXPECT_TRUE(stream->Close());
    fault::StopRecording();
    testdata::WriteFile("data.bin", original_);
  }

  testdata::ScopedWorkingDirectory dir_;
  const std::vector<unsigned char> original_ = std::vector<unsigned char>(30000, 'o');
};

// Only Close writes: a stream given up (an exception unwinding a command, a failure before its
// end) leaves the file as it was read.
TEST_F(DataStreamClose, AStreamDestroyedWithoutCloseWritesNothing) {
  Changed().reset();
  EXPECT_EQ(testdata::ReadFile("data.bin"), original_);
}

#ifndef _WIN32  // where another program can change the file while it is open here (under Wine: host_programs_test)
// The file cut by another program at each moment of the close. Before the first write: nothing is
// written. Once the writes have begun: the close says that the file was changed while it was
// written, not that nothing was. Never is the file grown back.
TEST_F(DataStreamClose, AFileCutDuringTheCloseIsToldAsItWas) {
  RecordOneClose();
  const std::size_t lastLook = First(fault::FileOperation::WriteAt) - 1;
  ASSERT_EQ(fault::RecordedOperations()[lastLook].operation, fault::FileOperation::Status);
  const struct {
    const char* what;
    std::size_t at;
    bool nothingWritten;
  } cases[] = {
      {"before the read-back", First(fault::FileOperation::ReadAt), true},
      {"after the read-back, before the last look", lastLook, true},
      {"between two writes", First(fault::FileOperation::WriteAt) + 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testdata::WriteFile("data.bin", original_);
    auto stream = Changed();
    fault::ActBefore(c.at, [] { std::filesystem::resize_file("data.bin", 20000); });
    EXPECT_FALSE(stream->Close());
    fault::StopRecording();
    EXPECT_EQ(stream->ChangedByOtherProgram(), c.nothingWritten);
    EXPECT_EQ(stream->ChangedWhileWritten(), !c.nothingWritten);
    const auto left = testdata::ReadFile("data.bin");
    EXPECT_EQ(left.size(), 20000u) << "a write went past the end the cut left";
    if (c.nothingWritten) {
      EXPECT_EQ(left, std::vector<unsigned char>(original_.begin(), original_.begin() + 20000));
      EXPECT_EQ(WriteOffsets(), std::vector<std::size_t>{});
    }
  }
}

// The read-back goes to the file itself, not to what was read when the stream was opened: a byte
// another program changed since in the last piece written is seen as well as one in the first.
TEST_F(DataStreamClose, TheReadBackSeesEveryByteAnotherProgramChangedSinceTheOpen) {
  RecordOneClose();
  const std::size_t readBack = First(fault::FileOperation::ReadAt);
  for (const std::size_t changed : {std::size_t{100}, std::size_t{29000}, std::size_t{28999}}) {
    SCOPED_TRACE(changed);
    testdata::WriteFile("data.bin", original_);
    auto stream = Changed();
    fault::ActBefore(readBack, [&] {
      std::vector<unsigned char> other = original_;
      other[changed] = 'x';
      testdata::WriteFile("data.bin", other);
    });
    EXPECT_FALSE(stream->Close());
    fault::StopRecording();
    EXPECT_TRUE(stream->ChangedByOtherProgram());
    EXPECT_EQ(testdata::ReadFile("data.bin")[changed], 'x');
    EXPECT_EQ(WriteOffsets(), std::vector<std::size_t>{});
  }
}
#endif

}  // namespace
