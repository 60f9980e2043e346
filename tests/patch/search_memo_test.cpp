#include "patch/search_memo.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "patch/data_stream.h"
#include "patch/locate_symbol.h"
#include "tests/support/reference_scanner.h"

namespace {

std::unique_ptr<DataStream> StreamOf(const std::string& bytes) {
  return DataStream::FromBytes({bytes.begin(), bytes.end()});
}

// Searches announced ahead, answered from what their group's pass found and kept through writes,
// must give what the byte-at-a-time scanner gives on the bytes as they are at each search.
TEST(SearchMemo, AnnouncedSearchesAgreeWithTheByteAtATimeScannerThroughWrites) {
  const std::string alphabet = "ABXP_\n";
  std::mt19937 random(20261222);
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  int answered = 0, searches = 0;
  for (int round = 0; round < 6000; ++round) {
    const std::size_t letters = 2 + pick(alphabet.size() - 1);
    auto text = [&](std::size_t n) {
      std::string s;
      for (std::size_t i = 0; i < n; ++i) s += alphabet[pick(letters)];
      return s;
    };
    std::string file = text(pick(90));
    // Names that share parts, and longer ones that hold them (answered from a part's first place).
    std::vector<std::string> names;
    const std::string shared = text(3 + pick(3));
    for (std::size_t i = 0, n = 1 + pick(6); i < n; ++i) {
      names.push_back(pick(3) == 0 ? text(1 + pick(6)) : text(pick(3)) + shared + text(pick(3)));
      if (file.size() > names.back().size() && pick(2) == 0) {
        file.replace(pick(file.size() - names.back().size()), names.back().size(), names.back());
      }
    }
    auto fast = StreamOf(file);
    auto reference = StreamOf(file);
    fast->Searches().Expect(names, fast->SampledByteCounts());
    for (int step = 0; step < 10; ++step) {
      if (!file.empty() && pick(3) == 0) {  // a write, as an applier makes one
        const auto at = static_cast<std::int32_t>(pick(file.size()));
        const auto byte = static_cast<unsigned char>(pick(4) == 0 ? '\0' : alphabet[pick(letters)]);
        for (DataStream* s : {fast.get(), reference.get()}) {
          s->Seek(at);
          ASSERT_TRUE(s->WriteByte(byte));
        }
        continue;
      }
      std::string name = names[pick(names.size())];
      if (pick(3) == 0) name = text(pick(2)) + name + text(pick(3));
      const auto& bytes = fast->Bytes();
      const auto known = fast->Searches().Lookup(name, 0, bytes.data(), bytes.size());
      answered += known && known->known;
      ++searches;
      ASSERT_EQ(LocateSymbol(name, *fast, 1, 3), testdata::ReferenceLocateSymbol(name, *reference, 1, 3))
          << "name '" << name << "' file '" << std::string(bytes.begin(), bytes.end()) << "'";
      ASSERT_EQ(fast->Tell(), reference->Tell()) << name;
      ASSERT_EQ(fast->Eof(), reference->Eof()) << name;
    }
  }
  // Most searches are answered ahead: the test would pass without the memo otherwise.
  EXPECT_GT(answered, searches / 3);
}

// Around a write, a run of the name's bytes longer than the memo looks through drops the answer;
// the search then scans afresh.
TEST(SearchMemo, AWriteInALongRunOfTheNamesBytesIsSearchedAfresh) {
  std::string file = std::string(6000, 'A') + "XAB" + std::string(10, '\0') + "AB";
  auto stream = StreamOf(file);
  const std::vector<std::string> names = {"AB", "XAB"};
  stream->Searches().Expect(names, stream->SampledByteCounts());
  EXPECT_EQ(LocateSymbol("AB", *stream, 1, 0), 6003);
  stream->Seek(2999);
  stream->WriteByte('B');  // AB at 2998, where the scanner is at an A
  EXPECT_EQ(LocateSymbol("AB", *stream, 1, 0), 3000);
  EXPECT_EQ(LocateSymbol("XAB", *stream, 1, 0), 6003);
  stream->Seek(6000);
  stream->WriteByte('\0');
  EXPECT_EQ(LocateSymbol("XAB", *stream, 1, 0), static_cast<std::int32_t>(file.size()));
  EXPECT_TRUE(stream->Eof());
}

}  // namespace
