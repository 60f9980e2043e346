#include "patch/scan/stream_byte_ranks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "patch/datafile/data_stream.h"

using namespace durodivavu;

namespace {

std::unique_ptr<DataStream> StreamOf(const std::string& bytes) {
  return DataStream::FromBytes({bytes.begin(), bytes.end()});
}

// Kept by the snapshot, not by where its bytes lie: a stream that takes a closed one's place,
// whatever its address, is sampled anew; the ranks of a stream already searched stay those of
// its first search whatever it holds since, and other streams between do not take them away.
TEST(RanksOfSnapshot, AreThoseOfEachSnapshotsFirstSearch) {
  const std::string qs(4096, 'Q'), zs(4096, 'Z');
  for (int turn = 0; turn < 3; ++turn) {
    auto first = StreamOf(qs);
    EXPECT_EQ(RanksOfSnapshot(*first), SampledByteRanks(first->Bytes()));
    first.reset();
    auto second = StreamOf(zs);
    EXPECT_EQ(RanksOfSnapshot(*second), SampledByteRanks(second->Bytes())) << turn;
  }
  auto searched = StreamOf(qs);
  const ByteRanks atFirstSearch = RanksOfSnapshot(*searched);
  auto other = StreamOf(zs);
  RanksOfSnapshot(*other);
  ASSERT_TRUE(searched->Seek(0));
  for (int i = 0; i < 4096; ++i) searched->WriteByte('Z');
  EXPECT_EQ(RanksOfSnapshot(*searched), atFirstSearch);
  EXPECT_NE(atFirstSearch, SampledByteRanks(searched->Bytes()));
}

}  // namespace
