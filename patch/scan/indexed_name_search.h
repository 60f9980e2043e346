#pragma once
// How the appliers and the weapon damage index find the constants an index names: the prefix
// followed by the entry's name line, found where LocateSymbol would find it from a given position
// on the bytes as they are at that moment, whatever the index and the data file hold.
//
// The work stays a few passes over the data file. A string is searched with LocateSymbol until the
// strings' places are mapped: every place where one occurs, with the scanner's verdict there when
// it comes to the place fresh from the last byte before it that the string does not hold. A search
// then costs a look-up and a step over each place the scanner passes over, and a replay only when
// it begins between such a fresh point and its place. Under a prefix the searches go forward: the
// first that misses, or that does not begin behind the one before, maps every entry's string in
// one pass over the prefix's occurrences. Without a prefix a string is mapped by a pass of its own
// once it missed or comes again, so the caller searches only a few distinct names then. Writes go
// through the search, which maps again the bytes around them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "patch/index/index_entry.h"

namespace durodivavu {

class DataStream;

class IndexedNameSearch {
 public:
  // `entries` are the names that will be searched; they must outlive the search.
  IndexedNameSearch(DataStream& stream, std::string_view prefix, const std::vector<IndexEntry>& entries);

  // The position just after the prefix and `nameLine` when the scan from `from` finds them, with
  // the stream left there; nullopt when it does not, with the stream anywhere. `nameLine` is one
  // of the entries' own (the search keeps a view of it): name bytes and a line feed, and without a
  // prefix at least one name byte.
  std::optional<std::int32_t> Find(const std::string& nameLine, std::int32_t from);

  // Writes a value's two bytes, low byte first, and leaves the stream behind them. While the search
  // is in use, every write to the stream goes through here, so that the places follow the bytes.
  void WriteWord(std::int32_t position, std::uint16_t word);

 private:
  struct Place {
    std::int32_t at;
    std::int32_t fresh;  // just after the last byte before `at` that the string does not hold
    bool matched;        // the scanner's first match from `fresh` is this place
  };
  struct SearchedString {
    std::string bytes;  // the prefix and the name line
    bool searched = false;  // without a prefix: searched before
    bool mapped = false;
    std::vector<Place> places;  // in file order, once mapped
  };

  SearchedString& StringOf(std::string_view nameLine);
  // The string's places when they answer this search, mapped now where that is due; nullptr while
  // the plain scan answers.
  const SearchedString* Mapped(std::string_view nameLine, std::int32_t from);
  // Without a prefix, the places of this one string; under a prefix, those of every entry's.
  void Map(std::string_view nameLine);
  std::optional<std::int32_t> FindMapped(const SearchedString& string, std::int32_t from);
  Place PlaceAt(const SearchedString& string, std::size_t at) const;
  template <typename Visit>
  void ForEachPlace(std::size_t begin, std::size_t end, Visit visit);
  template <typename Visit>
  void ForEachPlaceOf(SearchedString& string, std::size_t begin, std::size_t end, Visit visit);

  DataStream& stream_;
  std::string prefix_;
  const std::vector<IndexEntry>& entries_;
  std::string search_;  // the prefix and the name line searched last, while nothing is mapped
  std::unordered_map<std::string_view, SearchedString> strings_;  // by name line
  bool anyMapped_ = false;
  std::int32_t lastFrom_ = -1;  // under a prefix: where the search before began
  std::vector<bool> mappedLineLengths_;  // under a prefix: the lengths of the mapped name lines
};

}  // namespace durodivavu
