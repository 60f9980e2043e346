#include "patch/scan/indexed_name_search.h"

#include <bitset>

#include "patch/datafile/constant_layout.h"
#include "patch/datafile/data_stream.h"
#include "patch/scan/locate_symbol.h"

namespace durodivavu {

namespace {

// Whole scans of the file that misses may cost once the map of occurrences has let them through.
constexpr std::int64_t kMissedScanBudget = 4;

// The longest name the line readers of the index files have ever taken.
constexpr std::size_t kLongestMappedName = 253;

}  // namespace

IndexedNameSearch::IndexedNameSearch(DataStream& stream, std::string_view prefix,
                                     const std::vector<IndexEntry>& entries)
    : stream_(stream), prefix_(prefix), entries_(entries) {}

std::optional<std::int32_t> IndexedNameSearch::Find(const std::string& nameLine, std::int32_t from) {
  if (from != resultsFrom_) {
    firstResult_.reset();
    if (!moreResults_.empty()) moreResults_.clear();  // clearing even an empty map wipes its buckets
    resultsFrom_ = from;
  }
  std::optional<std::optional<std::int32_t>> known;
  if (firstResult_ && firstResult_->first == nameLine) {
    known = firstResult_->second;
  } else if (const auto more = moreResults_.find(nameLine); more != moreResults_.end()) {
    known = more->second;
  }
  if (known) {
    if (*known) stream_.Seek(**known);
    return *known;
  }
  std::optional<std::int32_t> end;
  const std::int64_t scanned = std::int64_t{stream_.Size()} - from;
  const bool withinBudget = !mapped_ || missedAfterMap_ + scanned <= kMissedScanBudget * stream_.Size();
  if (MayOccurFrom(nameLine, from) && withinBudget) {
    stream_.Seek(from);
    search_.assign(prefix_).append(nameLine);
    const std::int32_t after = LocateSymbol(search_, stream_, 0, 0);
    if (!stream_.Eof()) {
      end = after;
    } else {
      if (mapped_) missedAfterMap_ += scanned;
      missed_ = true;
    }
  }
  if (!firstResult_) {
    firstResult_.emplace(nameLine, end);
  } else {
    moreResults_.emplace(nameLine, end);
  }
  return end;
}

bool IndexedNameSearch::MayOccurFrom(const std::string& nameLine, std::int32_t from) {
  // Without a prefix every tail of a name would be a candidate; such an index (spelld2.dat) is
  // searched only for the few names of its fixed list, each once.
  if (prefix_.empty()) return true;
  // The map costs a pass over the file, so it is made only once something has been missed: a sound
  // index misses nothing.
  if (!missed_) return true;
  // Longer names than the file's readers ever took are not mapped, so that the map costs a bounded
  // look at each occurrence; they are left to the scan and its budget.
  if (nameLine.size() > kLongestMappedName + 1) return true;
  if (!mapped_) MapLastOccurrences();
  const auto found = lastStart_.find(nameLine);
  return found != lastStart_.end() && found->second >= from;
}

// Every occurrence of the prefix followed by name characters and a line feed, as plain
// substrings: the scanner finds nothing that is not one of them.
void IndexedNameSearch::MapLastOccurrences() {
  mapped_ = true;
  std::bitset<kLongestMappedName + 2> lengths;
  for (const IndexEntry& entry : entries_) {
    if (entry.nameLine.size() > kLongestMappedName + 1) continue;
    lastStart_.emplace(entry.nameLine, -1);
    lengths.set(entry.nameLine.size());
  }
  const auto& bytes = stream_.Bytes();
  const unsigned char* data = bytes.data();
  const std::size_t size = bytes.size();
  const SubstringSearch searcher(prefix_);
  std::size_t runEnd = 0;  // end of the last run of name bytes looked at
  for (std::size_t at = 0; at < size;) {
    const unsigned char* hit = searcher.Find(data + at, data + size);
    if (hit == data + size) break;
    const std::size_t start = static_cast<std::size_t>(hit - data);
    const std::size_t nameStart = start + prefix_.size();
    // The prefix is made of name bytes, so a later occurrence inside the same run ends with it.
    if (nameStart >= runEnd) {
      runEnd = nameStart;
      while (runEnd < size && IsConstantNameByte(data[runEnd])) ++runEnd;
    }
    const std::size_t lineLength = runEnd - nameStart + 1;
    if (runEnd < size && data[runEnd] == '\n' && lineLength < lengths.size() && lengths.test(lineLength)) {
      const auto wanted = lastStart_.find(std::string_view(reinterpret_cast<const char*>(data + nameStart), lineLength));
      if (wanted != lastStart_.end()) wanted->second = static_cast<std::int64_t>(start);
    }
    at = start + 1;
  }
}

}  // namespace durodivavu
