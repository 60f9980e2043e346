#include "patch/scan/indexed_name_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "patch/datafile/data_stream.h"
#include "patch/index/index_entry.h"
#include "tests/support/reference_scanner.h"

using namespace durodivavu;

namespace {

// How the searches of one index move on: as the forward appliers do (behind the previous match,
// or where a failed search started), all from the start as for the special spells, or anywhere.
enum class Order { Forward, FromStart, Anywhere };

// Every answer of the bounded search must be the byte-at-a-time scan's from the same position, on
// the bytes as they are, while writes of name bytes, line feeds and other bytes make and break
// occurrences between the searches: behind a match as the appliers write, or anywhere. Small
// alphabets make doubled letters, partial matches, places inside places and repeated names common.
TEST(IndexedNameSearch, AgreesWithTheByteAtATimeScanAcrossWrites) {
  const std::string fileBytes = std::string("AB_1\n", 5) + '\0';
  const std::string nameBytes = "AB_1";
  const std::string writtenBytes = std::string("AB_1\nZ", 6) + '\0';
  const char* const prefixes[] = {"", "A", "AB", "B_A", "A_1B"};
  std::mt19937 random(20261224);
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  auto spell = [&](const std::string& alphabet, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += alphabet[pick(alphabet.size())];
    return text;
  };

  for (int round = 0; round < 6000; ++round) {
    const std::string prefix = prefixes[pick(std::size(prefixes))];
    std::vector<IndexEntry> entries;
    std::vector<std::string> names;
    for (std::size_t i = 0, distinct = 1 + pick(4); i < distinct; ++i) {
      // An empty name only where a prefix precedes it: without one it is never searched.
      names.push_back(spell(nameBytes, (prefix.empty() ? 1 : 0) + pick(4)));
    }
    for (std::size_t i = 0, count = 1 + pick(12); i < count; ++i) entries.push_back({names[pick(names.size())] + "\n"});

    // Files of the entries' own strings, cut and joined at random, next to noise.
    std::string file;
    for (std::size_t i = 0, pieces = pick(12); i < pieces; ++i) {
      std::string piece = pick(2) == 0 ? prefix + entries[pick(entries.size())].nameLine : spell(fileBytes, 1 + pick(6));
      if (pick(4) == 0) piece.insert(0, 1, piece.empty() ? 'A' : piece[0]);  // a doubled first letter
      file += piece;
    }
    auto stream = DataStream::FromBytes({file.begin(), file.end()});
    const Order order = static_cast<Order>(pick(3));
    IndexedNameSearch search(*stream, prefix, entries);

    std::int32_t next = 0;
    for (int step = 0; step < 24; ++step) {
      const IndexEntry& entry = entries[order == Order::Forward ? step % entries.size() : pick(entries.size())];
      const std::int32_t from = order == Order::Forward     ? next
                                : order == Order::FromStart ? 0
                                                            : static_cast<std::int32_t>(pick(file.size() + 2));
      const std::optional<std::int32_t> end = search.Find(entry.nameLine, from);
      if (end) {
        ASSERT_EQ(stream->Tell(), *end);
      }

      const std::string searched = prefix + entry.nameLine;
      stream->Seek(from);
      const std::int32_t expected = testdata::ReferenceLocateSymbol(searched, *stream, 0, 0);
      const bool found = !stream->Eof();
      const std::string now(stream->Bytes().begin(), stream->Bytes().end());
      ASSERT_EQ(end.has_value(), found) << "'" << searched << "' from " << from << " in '" << now << "'";
      if (found) {
        ASSERT_EQ(*end, expected) << "'" << searched << "' from " << from << " in '" << now << "'";
      }

      if (end) next = *end + static_cast<std::int32_t>(pick(3));
      if (file.size() < 2 || pick(3) == 0) continue;
      // Behind the match, where an applier writes, or anywhere in the file.
      const std::size_t last = file.size() - 2;
      const std::size_t at = end && pick(2) == 0 ? std::min<std::size_t>(static_cast<std::size_t>(*end) + pick(3), last) : pick(last + 1);
      const auto lo = static_cast<unsigned char>(writtenBytes[pick(writtenBytes.size())]);
      const auto hi = static_cast<unsigned char>(writtenBytes[pick(writtenBytes.size())]);
      search.WriteWord(static_cast<std::int32_t>(at), static_cast<std::uint16_t>(lo | hi << 8));
      ASSERT_EQ(stream->Bytes()[at], lo);
      ASSERT_EQ(stream->Bytes()[at + 1], hi);
      ASSERT_EQ(stream->Tell(), static_cast<std::int32_t>(at + 2));
    }
  }
}

}  // namespace
