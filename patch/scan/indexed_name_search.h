#pragma once
// How the appliers and the weapon damage index find the constants an index names: the prefix
// followed by the entry's name line, searched with LocateSymbol from a given position.
//
// The work stays a few passes over the data file whatever the index holds. Each string is searched
// at most once from one position (an index of many copies of itself costs no more than one copy),
// and once a name has been missed, a name the file holds nowhere behind the position is known to be
// missing without a scan. The rest, names that occur but that the scanner's way of matching cannot
// reach, may cost at most a few whole scans together; after that they are taken as missing.
// Without a prefix there is no map: the caller searches only a few distinct names then.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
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
  // of the entries' own: the search keeps a view of it.
  std::optional<std::int32_t> Find(const std::string& nameLine, std::int32_t from);

 private:
  bool MayOccurFrom(const std::string& nameLine, std::int32_t from);
  void MapLastOccurrences();

  DataStream& stream_;
  std::string prefix_;
  const std::vector<IndexEntry>& entries_;
  std::string search_;  // the prefix and the name line searched last
  // What the name lines searched from resultsFrom_ gave. A search that finds its name moves the
  // next one on, so the first result at a position is mostly the only one: it is kept apart, and
  // costs no allocation.
  std::int32_t resultsFrom_ = -1;
  std::optional<std::pair<std::string_view, std::optional<std::int32_t>>> firstResult_;
  std::unordered_map<std::string_view, std::optional<std::int32_t>> moreResults_;
  bool mapped_ = false;
  std::unordered_map<std::string_view, std::int64_t> lastStart_;  // by name line; -1 for none
  bool missed_ = false;
  std::int64_t missedAfterMap_ = 0;  // bytes scanned in vain although the map let the name through
};

}  // namespace durodivavu
