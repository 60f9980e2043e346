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

// Longer runs of a name's bytes around a write are not looked through: the answer is dropped.
constexpr std::size_t kLongestRun = 4096;

// What a pass anchored on the part's rarest byte costs, relative to running through bytes the
// anchor is not: each stop of the byte search costs as much as some six hundred bytes passed over.
double PassCost(std::string_view part, const SearchMemo::Counts& counts, double total) {
  std::uint32_t rarest = UINT32_MAX;
  for (char c : part) rarest = std::min(rarest, counts[static_cast<unsigned char>(c)]);
  return 1.0 + 600.0 * rarest / total;
}

struct Candidate {
  std::string_view part;
  std::uint64_t holders = 0;  // bit i: names[i] holds the part
};

// Every part of kPartLength bytes of the names (a shorter name is a part of its own), with the
// names that hold it.
std::vector<Candidate> Parts(std::span<const std::string> names) {
  std::vector<Candidate> parts;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string_view name = names[i];
    if (name.size() < kPartLength) continue;
    for (std::size_t at = 0; at + kPartLength <= name.size(); ++at) parts.push_back({name.substr(at, kPartLength), std::uint64_t{1} << i});
  }
  std::sort(parts.begin(), parts.end(), [](const Candidate& a, const Candidate& b) { return a.part < b.part; });
  std::vector<Candidate> merged;
  for (const Candidate& c : parts) {
    if (!merged.empty() && merged.back().part == c.part) {
      merged.back().holders |= c.holders;
    } else {
      merged.push_back(c);
    }
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].size() >= kPartLength) continue;
    Candidate shortName{names[i], 0};
    for (std::size_t j = 0; j < names.size(); ++j) {
      if (names[j].find(names[i]) != std::string::npos) shortName.holders |= std::uint64_t{1} << j;
    }
    merged.push_back(shortName);
  }
  return merged;
}

// Groups that pay, chosen greedily by what they save; the names left are searched alone.
std::vector<std::pair<std::string, std::vector<std::string>>> FormGroups(const std::vector<std::string>& names,
                                                                          const SearchMemo::Counts& counts) {
  const std::size_t n = std::min(names.size(), kMostGrouped);
  double total = 0;
  for (std::uint32_t c : counts) total += c;
  total = std::max(total, 1.0);
  std::vector<double> alone(n);
  for (std::size_t i = 0; i < n; ++i) alone[i] = PassCost(names[i], counts, total);
  const std::vector<Candidate> candidates = Parts(std::span(names).first(n));
  std::vector<double> costs;
  for (const Candidate& c : candidates) costs.push_back(PassCost(c.part, counts, total));

  std::vector<std::pair<std::string, std::vector<std::string>>> groups;
  std::uint64_t open = n == kMostGrouped ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
  for (;;) {
    std::size_t best = candidates.size();
    double bestSaving = 0;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
      const std::uint64_t members = candidates[c].holders & open;
      if ((members & (members - 1)) == 0) continue;  // fewer than two
      double saving = -costs[c];
      for (std::size_t i = 0; i < n; ++i) {
        if (members >> i & 1) saving += alone[i];
      }
      if (saving > bestSaving) {
        best = c;
        bestSaving = saving;
      }
    }
    if (best == candidates.size()) break;
    const std::uint64_t members = candidates[best].holders & open;
    open &= ~members;
    std::vector<std::string> group;
    for (std::size_t i = 0; i < n; ++i) {
      if (members >> i & 1) group.push_back(names[i]);
    }
    // Grown while every member still holds it: a longer part occurs in fewer places.
    const std::string& first = group.front();
    std::size_t begin = first.find(candidates[best].part), end = begin + candidates[best].part.size();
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

void SearchMemo::Expect(std::span<const std::string> names, const Counts& counts) {
  std::vector<std::string> pending;
  for (const std::string& name : names) {
    if (name.empty() || Known(name) || std::find(pending.begin(), pending.end(), name) != pending.end()) continue;
    pending.push_back(name);
  }
  for (auto& [key, members] : FormGroups(pending, counts)) pending_.push_back({std::move(key), std::move(members)});
}

bool SearchMemo::Known(std::string_view name) const {
  if (std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; })) return true;
  return std::any_of(pending_.begin(), pending_.end(), [&](const Group& g) {
    return std::find(g.names.begin(), g.names.end(), name) != g.names.end();
  });
}

std::optional<SearchMemo::Answer> SearchMemo::LookupFromStart(std::string_view name, const unsigned char* data,
                                                              std::size_t size, const Counts& counts) {
  // The groups holding this name or a part of it are found now, the others when they are needed.
  for (std::size_t i = 0; i < pending_.size();) {
    const std::vector<std::string>& names = pending_[i].names;
    if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return name.find(n) != name.npos; })) {
      ++i;
      continue;
    }
    const Group taken = std::move(pending_[i]);
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    Run(taken, data, size, counts);
  }
  std::optional<Answer> answer;
  std::size_t start = 0;
  for (const Entry& entry : entries_) {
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
  for (const std::string& name : group.names) members.push_back({name, name.find(group.key), SymbolMatcher(name, 0), {}, {}});
  const SubstringSearch key(group.key, &counts);
  std::size_t open = members.size();
  for (std::size_t at = 0; open > 0 && at < size;) {
    const unsigned char* hit = key.Find(data + at, data + size);
    if (hit == data + size) break;
    const std::size_t found = static_cast<std::size_t>(hit - data);
    for (Member& m : members) {
      if (m.end || found < m.keyAt) continue;
      const std::size_t candidate = found - m.keyAt;
      const std::size_t length = m.name.size();
      // The last byte first: most members differ from the place around the key there.
      if (size - candidate < length || data[candidate + length - 1] != static_cast<unsigned char>(m.name.back()) ||
          std::memcmp(data + candidate, m.name.data(), length) != 0) {
        continue;
      }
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
    Entry entry{m.name, m.first, m.end, m.end.value_or(size), {}};
    for (char c : m.name) {
      entry.bytes[static_cast<unsigned char>(c)] = true;
      watched_[static_cast<unsigned char>(c)] = true;
    }
    entries_.push_back(std::move(entry));
  }
}

void SearchMemo::Recheck(const unsigned char* data, std::size_t size, std::size_t position, unsigned char before) {
  const auto stillHolds = [&](const Entry& e) {
    if (position >= e.readUpTo || (!e.bytes[before] && !e.bytes[data[position]])) return true;
    std::size_t begin = position, end = position + 1;
    while (begin > 0 && e.bytes[data[begin - 1]] && position - begin < kLongestRun) --begin;
    while (end < size && e.bytes[data[end]] && end - position < kLongestRun) ++end;
    if ((begin > 0 && e.bytes[data[begin - 1]]) || (end < size && e.bytes[data[end]])) return false;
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
