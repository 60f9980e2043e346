#include "patch/search_memo.h"

#include <algorithm>
#include <cstring>

#include "patch/substring_search.h"
#include "patch/symbol_matcher.h"

namespace {

// Names are grouped by a shared part of this length: enough to tell most places apart, and every
// place the part occurs is offered to the group's names.
constexpr std::size_t kPartLength = 4;
constexpr std::size_t kMostGrouped = 64;

// What a pass anchored on a byte costs, relative to running through bytes the anchor is not: each
// stop of the byte search costs as much as some six hundred bytes passed over.
double PassCost(std::string_view part, const SearchMemo::Counts& counts, double total) {
  std::uint32_t rarest = UINT32_MAX;
  for (char c : part) rarest = std::min(rarest, counts[static_cast<unsigned char>(c)]);
  return 1.0 + 600.0 * rarest / total;
}

struct Candidate {
  std::string_view part;
  std::uint64_t holders = 0;  // bit i: names[i] holds the part
  double cost = 0;
};

// Groups that pay: a part shared by several names, where one pass for the part costs less than a
// pass for each of them, chosen greedily by what it saves; the names left are searched alone.
std::vector<std::pair<std::string, std::vector<std::string>>> FormGroups(const std::vector<std::string>& names,
                                                                          const SearchMemo::Counts& counts) {
  const std::size_t n = std::min(names.size(), kMostGrouped);
  double total = 0;
  for (std::uint32_t c : counts) total += c;
  total = std::max(total, 1.0);
  std::vector<double> alone(n);
  std::vector<Candidate> candidates;
  for (std::size_t i = 0; i < n; ++i) {
    alone[i] = PassCost(names[i], counts, total);
    const std::string_view name = names[i];
    const std::size_t length = std::min(kPartLength, name.size());
    for (std::size_t at = 0; at + length <= name.size(); ++at) candidates.push_back({name.substr(at, length)});
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.part < b.part; });
  candidates.erase(std::unique(candidates.begin(), candidates.end(),
                               [](const Candidate& a, const Candidate& b) { return a.part == b.part; }),
                   candidates.end());
  for (Candidate& c : candidates) {
    c.cost = PassCost(c.part, counts, total);
    for (std::size_t i = 0; i < n; ++i) {
      if (names[i].find(c.part) != std::string::npos) c.holders |= std::uint64_t{1} << i;
    }
  }
  std::vector<std::pair<std::string, std::vector<std::string>>> groups;
  std::uint64_t open = n == kMostGrouped ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
  for (;;) {
    const Candidate* best = nullptr;
    double bestSaving = 0;
    for (const Candidate& c : candidates) {
      const std::uint64_t members = c.holders & open;
      if ((members & (members - 1)) == 0) continue;  // fewer than two
      double saving = -c.cost;
      for (std::size_t i = 0; i < n; ++i) {
        if (members >> i & 1) saving += alone[i];
      }
      if (saving > bestSaving) {
        best = &c;
        bestSaving = saving;
      }
    }
    if (best == nullptr) break;
    const std::uint64_t members = best->holders & open;
    open &= ~members;
    std::vector<std::string> group;
    for (std::size_t i = 0; i < n; ++i) {
      if (members >> i & 1) group.push_back(names[i]);
    }
    // Grown while every member still holds it: a longer part occurs in fewer places.
    const std::string& first = group.front();
    std::size_t begin = first.find(best->part), end = begin + best->part.size();
    const auto heldByAll = [&](std::size_t b, std::size_t e) {
      const std::string_view part = std::string_view(first).substr(b, e - b);
      return std::all_of(group.begin(), group.end(), [&](const std::string& m) { return m.find(part) != m.npos; });
    };
    while (begin > 0 && heldByAll(begin - 1, end)) --begin;
    while (end < first.size() && heldByAll(begin, end + 1)) ++end;
    groups.emplace_back(first.substr(begin, end - begin), std::move(group));
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i >= n || (open >> i & 1)) groups.emplace_back(names[i], std::vector<std::string>{names[i]});
  }
  return groups;
}

}  // namespace

void SearchMemo::Expect(std::span<const std::string> names, std::size_t from, const Counts& counts) {
  std::vector<std::string> pending;
  for (const std::string& name : names) {
    if (name.empty() || Known(name, from) || std::find(pending.begin(), pending.end(), name) != pending.end()) continue;
    pending.push_back(name);
  }
  for (auto& [key, members] : FormGroups(pending, counts)) pending_.push_back({std::move(key), std::move(members), from});
}

bool SearchMemo::Known(std::string_view name, std::size_t from) const {
  const auto same = [&](const auto& e) { return e.from == from && e.name == name; };
  if (std::any_of(entries_.begin(), entries_.end(), same)) return true;
  return std::any_of(pending_.begin(), pending_.end(), [&](const Group& g) {
    return g.from == from && std::find(g.names.begin(), g.names.end(), name) != g.names.end();
  });
}

std::optional<SearchMemo::Answer> SearchMemo::Lookup(std::string_view name, std::size_t from, const unsigned char* data,
                                                     std::size_t size, const Counts& counts) {
  // The groups holding this name or a part of it are found now, the others when they are needed.
  for (std::size_t i = 0; i < pending_.size();) {
    const Group& group = pending_[i];
    const bool needed = group.from == from && std::any_of(group.names.begin(), group.names.end(), [&](const std::string& n) {
                          return name.find(n) != name.npos;
                        });
    if (!needed) {
      ++i;
      continue;
    }
    const Group taken = std::move(pending_[i]);
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    Run(taken, data, size, counts);
  }
  std::optional<Answer> answer;
  std::size_t start = from;
  for (const Entry& entry : entries_) {
    if (entry.from != from) continue;
    if (entry.name == name) return Answer{true, entry.matchEnd.value_or(0)};
    const std::size_t at = name.find(entry.name);
    if (at == name.npos) continue;
    // The name holds this one at `at`: it cannot occur where this one does not.
    if (!entry.firstOccurrence) return Answer{true, 0};
    if (*entry.firstOccurrence >= at) start = std::max(start, *entry.firstOccurrence - at);
    answer = Answer{false, start};
  }
  return answer;
}

void SearchMemo::Run(const Group& group, const unsigned char* data, std::size_t size, const Counts& counts) {
  struct Member {
    const std::string& name;
    std::size_t keyAt;
    SymbolMatcher matcher;
    std::optional<std::size_t> first;
    std::optional<std::size_t> end;
  };
  std::vector<Member> members;
  for (const std::string& name : group.names) members.push_back({name, name.find(group.key), SymbolMatcher(name, group.from), {}, {}});
  const SubstringSearch key(group.key, &counts);
  std::size_t open = members.size();
  for (std::size_t at = group.from; open > 0 && at < size;) {
    const unsigned char* hit = key.Find(data + at, data + size);
    if (hit == data + size) break;
    const std::size_t found = static_cast<std::size_t>(hit - data);
    for (Member& m : members) {
      if (m.end || found < group.from + m.keyAt) continue;
      const std::size_t candidate = found - m.keyAt;
      if (size - candidate < m.name.size() || std::memcmp(data + candidate, m.name.data(), m.name.size()) != 0) continue;
      if (!m.first) m.first = candidate;
      if (candidate >= m.matcher.Fresh()) {
        if (const std::size_t end = m.matcher.Confirm(data, size, candidate); end != 0) {
          m.end = end;
          --open;
        }
      }
    }
    at = found + 1;
  }
  for (Member& m : members) {
    Entry entry{m.name, group.from, m.first, m.end, m.end.value_or(size), {}};
    for (char c : m.name) {
      entry.bytes[static_cast<unsigned char>(c)] = true;
      watched_[static_cast<unsigned char>(c)] = true;
    }
    entries_.push_back(std::move(entry));
  }
}

namespace {

// Longer runs of a name's bytes around a write are not looked through: the answer is dropped.
constexpr std::size_t kLongestRun = 4096;

}  // namespace

void SearchMemo::Recheck(const unsigned char* data, std::size_t size, std::size_t position, unsigned char before) {
  const auto stillHolds = [&](const Entry& e) {
    if (position < e.from || position >= e.readUpTo || (!e.bytes[before] && !e.bytes[data[position]])) return true;
    std::size_t begin = position, end = position + 1;
    while (begin > e.from && e.bytes[data[begin - 1]] && position - begin < kLongestRun) --begin;
    while (end < size && e.bytes[data[end]] && end - position < kLongestRun) ++end;
    if ((begin > e.from && e.bytes[data[begin - 1]]) || (end < size && e.bytes[data[end]])) return false;
    if (e.matchEnd && *e.matchEnd - e.name.size() < end) return false;  // the match is in the run
    const std::string_view run(reinterpret_cast<const char*>(data + begin), end - begin);
    return run.find(e.name) == run.npos;
  };
  const std::size_t held = entries_.size();
  std::erase_if(entries_, [&](const Entry& e) { return !stillHolds(e); });
  if (entries_.size() == held) return;
  watched_ = {};
  for (const Entry& e : entries_) {
    for (std::size_t b = 0; b < 256; ++b) watched_[b] = watched_[b] || e.bytes[b];
  }
}

void SearchMemo::Clear() {
  entries_.clear();
  pending_.clear();
  watched_ = {};
}
