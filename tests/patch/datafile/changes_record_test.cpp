// The record of the data file as this program left it: its one form, what the data file holds
// against it once its pending write is settled, and the record a write leaves.
#include "patch/datafile/changes_record.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "patch/datafile/content_digest.h"
#include "patch/datafile/data_stream.h"

using namespace durodivavu;

namespace {

using Bytes = std::vector<unsigned char>;

// Bytes 10 and 11 left 2 and 4 over a base of 1 and 3, byte 20 left 6 over 5; the last write
// changed byte 10 from 9 and byte 30 from 7.
const ChangesRecord kRecord{64, 0x1234ABCDu, {{10, 1, 2}, {11, 3, 4}, {20, 5, 6}}, {{10, 9, 2}, {30, 7, 8}}};

TEST(ChangesRecord, ReadsTheOneFormItWritesAndNoOther) {
  const std::string text = ChangesRecordText(kRecord);
  EXPECT_EQ(text,
            "changes of Varnok.dat 1\nsize 64\nbase 000000001234abcd\nwritten 10 0103 0204\nwritten 20 05 06\n"
            "pending 10 09 02\npending 30 07 08\n");
  EXPECT_EQ(ParseChangesRecord(text), kRecord);
  EXPECT_EQ(ParseChangesRecord("changes of Varnok.dat 1\nsize 64\nbase 0000000000000000\n"), (ChangesRecord{64, 0, {}, {}}));
  const char* others[] = {
      "changes of Varnok.dat 2\nsize 64\nbase 000000001234abcd\n",                        // another form
      "changes of Varnok.dat 1\nsize 64\n",                                                // cut short
      "changes of Varnok.dat 1\nsize 64\nbase 000000001234abcd\nwritten 10 01 02",        // no line end
      "changes of Varnok.dat 1\nsize 64\nbase 000000001234abcd\nwritten 10 0102 02\n",    // runs of two lengths
      "changes of Varnok.dat 1\nsize 64\nbase 000000001234abcd\nwritten 70 01 02\n",      // past the end
      "changes of Varnok.dat 1\nsize 64\nbase 000000001234abcd\nwritten 10 01 01\n",      // left as its base
      "changes of Varnok.dat 1\nsize 64\nbase 000000001234abcd\nwritten 10 01 02\nwritten 11 03 04\n",  // one run in two
      "changes of Varnok.dat 1\nsize 64\nbase 000000001234abcd\nwritten 20 01 02\nwritten 10 03 04\n",  // out of order
      "changes of Varnok.dat 1\nsize 64\nbase 000000001234abcd\npending 10 01 02\nwritten 20 03 04\n",  // pending first
      "changes of Varnok.dat 1\nsize 064\nbase 000000001234abcd\n",                       // a number written otherwise
      "changes of Varnok.dat 1\nsize 64\nbase 000000001234ABCD\n",
      "changes of Varnok.dat 1\r\nsize 64\r\nbase 000000001234abcd\r\n",                  // CR LF
  };
  for (const char* other : others) EXPECT_EQ(ParseChangesRecord(other), std::nullopt) << other;
}

// The data file against the record: its pending write done, not begun or in part, and each
// recorded byte as this program left it, back at its base, or neither.
TEST(ChangesRecord, TheDataFileSettlesItsPendingWriteAndTellsEachByte) {
  const auto file = [](std::initializer_list<std::pair<std::size_t, unsigned char>> bytes) {
    Bytes data(64, 0);
    for (const auto& [at, b] : bytes) data[at] = b;
    return data;
  };
  const struct {
    const char* what;
    Bytes data;
    bool interrupted;
    std::vector<RecordedByte> settled;
    std::size_t carried;
    std::vector<std::uint32_t> undone, changed;
  } cases[] = {
      {"the write done", file({{10, 2}, {11, 4}, {20, 6}, {30, 8}}), false, {{10, 1, 2}, {11, 3, 4}, {20, 5, 6}, {30, 7, 8}}, 4,
       {}, {}},
      {"the write not begun", file({{10, 9}, {11, 4}, {20, 6}, {30, 7}}), false, {{10, 1, 9}, {11, 3, 4}, {20, 5, 6}}, 3,
       {}, {}},
      {"the write in part", file({{10, 2}, {11, 4}, {20, 6}, {30, 7}}), true, {{10, 1, 2}, {11, 3, 4}, {20, 5, 6}}, 3, {},
       {}},
      // Bytes of both by chance in a file that is not the base with these writes: another one put in its place.
      {"another file of this size", file({{10, 2}, {11, 4}, {20, 6}, {30, 7}, {40, 1}}), false,
       {{10, 1, 2}, {11, 3, 4}, {20, 5, 6}}, 3, {}, {}},
      {"another program's changes", file({{10, 2}, {11, 3}, {20, 77}, {30, 8}}), false,
       {{10, 1, 2}, {11, 3, 4}, {20, 5, 6}, {30, 7, 8}}, 2, {11}, {20}},
  };
  ChangesRecord record = kRecord;
  // Byte 30 left at 8 over a base of 7 by the pending write; the base, the file this program first wrote into.
  record.bytes.push_back({30, 7, 8});
  record.baseDigest = DigestOf(file({{10, 1}, {11, 3}, {20, 5}, {30, 7}}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RecordAgainstFile against = CompareRecord(record, c.data);
    ASSERT_TRUE(against.forThisFile);
    EXPECT_EQ(against.interrupted, c.interrupted);
    EXPECT_EQ(against.settled.bytes, c.settled);
    EXPECT_TRUE(against.settled.pending.empty());
    EXPECT_EQ(against.carried, c.carried);
    EXPECT_EQ(against.undone, c.undone);
    EXPECT_EQ(against.changed, c.changed);
  }
  EXPECT_FALSE(CompareRecord(record, Bytes(65, 0)).forThisFile) << "a record of a file of another size";
}

// A write's record: each byte it changes pending with its values before and after, and left with
// the base an earlier write recorded, or dropped where it goes back to it.
TEST(ChangesRecord, AWriteLeavesItsBytesPendingOverTheBaseOfEarlierWrites) {
  Bytes data(64, 0);
  data[10] = 2;
  data[11] = 4;
  data[20] = 6;
  auto stream = DataStream::FromBytes(data);
  const ChangesRecord settled{64, 0x1234ABCDu, {{10, 1, 2}, {11, 3, 4}, {20, 5, 6}}, {}};
  for (const auto& [at, b] : {std::pair{10, 7}, {11, 3}, {40, 9}}) {
    stream->Seek(at);
    stream->WriteByte(static_cast<unsigned char>(b));
  }
  const ChangesRecord next = RecordWithChanges(settled, *stream);
  EXPECT_EQ(next.bytes, (std::vector<RecordedByte>{{10, 1, 7}, {20, 5, 6}, {40, 0, 9}}));
  EXPECT_EQ(next.pending, (std::vector<PendingByte>{{10, 2, 7}, {11, 4, 3}, {40, 0, 9}}));
  EXPECT_EQ(next.baseDigest, settled.baseDigest);
}

}  // namespace
