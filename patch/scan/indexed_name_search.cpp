#include "patch/scan/indexed_name_search.h"

#include <algorithm>
#include <cstring>

#include "common/check.h"
#include "patch/datafile/constant_layout.h"
#include "patch/datafile/data_stream.h"
#include "patch/scan/locate_symbol.h"

namespace durodivavu {

namespace {

// Every searched string is name bytes and a final line feed: one of these ends a partial match of
// any of them, and lies inside none of their places.
bool InNameRun(unsigned char byte) { return byte == '\n' || IsConstantNameByte(byte); }

bool IsNameLine(std::string_view line) {
  return !line.empty() && line.back() == '\n' && (line.size() == 1 || IsConstantNamePart(line.substr(0, line.size() - 1)));
}

// For the places' binary searches by position.
constexpr auto kBefore = [](const auto& place, std::size_t at) { return static_cast<std::size_t>(place.at) < at; };

}  // namespace

IndexedNameSearch::IndexedNameSearch(DataStream& stream, std::string_view prefix,
                                     const std::vector<IndexEntry>& entries)
    : stream_(stream), prefix_(prefix), entries_(entries) {
  Check(prefix_.empty() || IsConstantNamePart(prefix_));
}

IndexedNameSearch::SearchedString& IndexedNameSearch::StringOf(std::string_view nameLine) {
  SearchedString& string = strings_[nameLine];
  if (string.bytes.empty()) string.bytes.assign(prefix_).append(nameLine);
  return string;
}

std::optional<std::int32_t> IndexedNameSearch::Find(const std::string& nameLine, std::int32_t from) {
  Check(IsNameLine(nameLine) && (nameLine.size() > 1 || !prefix_.empty()) && from >= 0);
  if (const SearchedString* string = Mapped(nameLine, from)) {
    const std::optional<std::int32_t> end = FindMapped(*string, from);
    if (end) stream_.Seek(*end);
    return end;
  }
  search_.assign(prefix_).append(nameLine);
  stream_.Seek(from);
  const std::int32_t after = LocateSymbol(search_, stream_, 0, 0);
  if (!stream_.Eof()) return after;
  Map(nameLine);  // misses tend to come in numbers: from now on the places answer
  return std::nullopt;
}

const IndexedNameSearch::SearchedString* IndexedNameSearch::Mapped(std::string_view nameLine, std::int32_t from) {
  if (prefix_.empty()) {
    SearchedString& string = StringOf(nameLine);
    if (!string.mapped && string.searched) Map(nameLine);
    string.searched = true;
    return string.mapped ? &string : nullptr;
  }
  // Under a prefix the searches go forward: one that does not has come round to bytes scanned before.
  if (!anyMapped_ && from <= lastFrom_) Map(nameLine);
  lastFrom_ = from;
  if (!anyMapped_) return nullptr;
  const auto found = strings_.find(nameLine);
  Check(found != strings_.end());
  return &found->second;
}

void IndexedNameSearch::Map(std::string_view nameLine) {
  const std::size_t size = stream_.Bytes().size();
  const auto add = [this](SearchedString& s, std::size_t at) { s.places.push_back(PlaceAt(s, at)); };
  if (prefix_.empty()) {
    anyMapped_ = true;
    SearchedString& string = StringOf(nameLine);
    string.mapped = true;
    ForEachPlaceOf(string, 0, size, add);
    return;
  }
  // One pass over the prefix's occurrences finds the places of every entry's string at once.
  Check(!anyMapped_);
  anyMapped_ = true;
  strings_.reserve(entries_.size());
  for (const IndexEntry& entry : entries_) {
    if (!IsNameLine(entry.nameLine)) continue;  // a damaged entry, never searched
    StringOf(entry.nameLine).mapped = true;
    if (mappedLineLengths_.size() <= entry.nameLine.size()) mappedLineLengths_.resize(entry.nameLine.size() + 1);
    mappedLineLengths_[entry.nameLine.size()] = true;
  }
  ForEachPlace(0, size, add);
}

std::optional<std::int32_t> IndexedNameSearch::FindMapped(const SearchedString& string, std::int32_t from) {
  const auto bytes = stream_.Bytes();
  const std::size_t length = string.bytes.size();
  SymbolMatcher matcher(string.bytes, static_cast<std::size_t>(from));
  auto place = std::lower_bound(string.places.begin(), string.places.end(), matcher.Fresh(), kBefore);
  for (; place != string.places.end(); ++place) {
    const std::size_t at = static_cast<std::size_t>(place->at);
    if (at < matcher.Fresh()) continue;  // passed over in the replay below
    // Fresh at the place's own fresh point, the scanner gives its verdict there.
    if (static_cast<std::size_t>(place->fresh) >= matcher.Fresh()) {
      if (!place->matched) continue;
      // Every write came through WriteWord, so the place still holds its string.
      Check(std::memcmp(bytes.data() + at, string.bytes.data(), length) == 0);
      return static_cast<std::int32_t>(at + length);
    }
    // The search begins inside the run of bytes before the place: the scan from there decides.
    if (const std::size_t end = matcher.Confirm(bytes.data(), bytes.size(), at); end != 0) {
      return static_cast<std::int32_t>(end);
    }
  }
  return std::nullopt;
}

IndexedNameSearch::Place IndexedNameSearch::PlaceAt(const SearchedString& string, std::size_t at) const {
  const auto bytes = stream_.Bytes();
  const std::size_t fresh = SymbolMatcher(string.bytes, 0).LastFreshPoint(bytes.data(), at);
  SymbolMatcher matcher(string.bytes, fresh);
  const bool matched = matcher.Confirm(bytes.data(), bytes.size(), at) == at + string.bytes.size();
  return {static_cast<std::int32_t>(at), static_cast<std::int32_t>(fresh), matched};
}

// The places of the mapped strings that lie in [begin, end), each with its string.
template <typename Visit>
void IndexedNameSearch::ForEachPlace(std::size_t begin, std::size_t end, Visit visit) {
  if (prefix_.empty()) {
    for (auto& [nameLine, string] : strings_) {
      if (string.mapped) ForEachPlaceOf(string, begin, end, visit);
    }
    return;
  }
  const unsigned char* data = stream_.Bytes().data();
  const SubstringSearch searcher(prefix_);
  std::size_t runEnd = begin;  // end of the last run of name bytes looked at
  for (std::size_t at = begin; at < end;) {
    const unsigned char* hit = searcher.Find(data + at, data + end);
    if (hit == data + end) break;
    const std::size_t start = static_cast<std::size_t>(hit - data);
    const std::size_t nameStart = start + prefix_.size();
    // The prefix is made of name bytes, so a later occurrence inside the same run ends with it.
    if (nameStart >= runEnd) {
      runEnd = nameStart;
      while (runEnd < end && IsConstantNameByte(data[runEnd])) ++runEnd;
    }
    const std::size_t lineLength = runEnd - nameStart + 1;
    if (runEnd < end && data[runEnd] == '\n' && lineLength < mappedLineLengths_.size() &&
        mappedLineLengths_[lineLength]) {
      const auto found = strings_.find(std::string_view(reinterpret_cast<const char*>(data + nameStart), lineLength));
      if (found != strings_.end() && found->second.mapped) visit(found->second, start);
    }
    at = start + 1;
  }
}

template <typename Visit>
void IndexedNameSearch::ForEachPlaceOf(SearchedString& string, std::size_t begin, std::size_t end, Visit visit) {
  const unsigned char* data = stream_.Bytes().data();
  const SubstringSearch searcher(string.bytes);
  for (const unsigned char* hit = data + begin; (hit = searcher.Find(hit, data + end)) != data + end; ++hit) {
    visit(string, static_cast<std::size_t>(hit - data));
  }
}

void IndexedNameSearch::WriteWord(std::int32_t position, std::uint16_t word) {
  const auto bytes = stream_.Bytes();
  Check(position >= 0 && static_cast<std::size_t>(position) + 2 <= bytes.size());
  // Every byte other than a name byte or a line feed ends any partial match and lies in no place,
  // so a place and the scanner's verdict on it depend only on the run of name bytes and line feeds
  // that holds it: a write changes them only within the runs that touch the written bytes, old or
  // new, whose places are mapped again; the others stand.
  std::size_t begin = static_cast<std::size_t>(position);
  std::size_t end = begin + 2;
  if (anyMapped_) {
    while (begin > 0 && InNameRun(bytes[begin - 1])) --begin;
    while (end < bytes.size() && InNameRun(bytes[end])) ++end;
    ForEachPlace(begin, end, [begin, end](SearchedString& string, std::size_t) {
      string.places.erase(std::lower_bound(string.places.begin(), string.places.end(), begin, kBefore),
                          std::lower_bound(string.places.begin(), string.places.end(), end, kBefore));
    });
  }
  stream_.Seek(position);
  stream_.WriteByte(static_cast<unsigned char>(word & 0xFF));
  stream_.WriteByte(static_cast<unsigned char>(word >> 8));
  if (anyMapped_) {
    ForEachPlace(begin, end, [this](SearchedString& string, std::size_t at) {
      string.places.insert(std::lower_bound(string.places.begin(), string.places.end(), at, kBefore),
                           PlaceAt(string, at));
    });
  }
}

}  // namespace durodivavu
