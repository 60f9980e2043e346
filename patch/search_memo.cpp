#include "patch/search_memo.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "patch/symbol_matcher.h"

namespace {

constexpr std::size_t kMostGrouped = 64;

// Longer runs of a name's bytes around a write are not looked through: the answer is dropped.
constexpr std::size_t kLongestRun = 4096;

// What a pass stopping at `byte` costs, relative to running through bytes it is not: each stop
// of the byte search costs as much as some six hundred bytes passed over, and each of the
// `checks` made at a stop a sixth of that again.
double PassCost(unsigned char byte, std::size_t checks, const SearchMemo::Counts& counts, double total) {
  return 1.0 + (600.0 + 100.0 * static_cast<double>(checks)) * counts[byte] / total;
}

// The name's byte the sample holds least often (the first of equals).
unsigned char RarestByte(std::string_view name, const SearchMemo::Counts& counts) {
  unsigned char rarest = static_cast<unsigned char>(name[0]);
  for (char c : name) {
    if (counts[static_cast<unsigned char>(c)] < counts[rarest]) rarest = static_cast<unsigned char>(c);
  }
  return rarest;
}

// Four bytes of a name around one of its anchor bytes, which a place of the name holds too, and
// where they begin relative to that anchor byte.
struct Window {
  std::ptrdiff_t from;
  std::uint32_t word;
  bool operator==(const Window&) const = default;
};

// Where a pass over an anchor byte looks at a name: at which of its anchor bytes, and with which
// window; none for a name shorter than four bytes.
struct Placement {
  std::size_t anchorAt;
  std::optional<Window> window;
};

Window WindowAt(std::string_view name, std::size_t anchorAt) {
  const std::size_t start = std::min(anchorAt - std::min<std::size_t>(anchorAt, 1), name.size() - 4);
  Window window{static_cast<std::ptrdiff_t>(start) - static_cast<std::ptrdiff_t>(anchorAt), 0};
  std::memcpy(&window.word, name.data() + start, 4);
  return window;
}

// Each name looked at around the anchor byte whose window most of the names can share, so that a
// stop compares few windows.
std::vector<Placement> PlaceWindows(std::span<const std::string* const> names, unsigned char anchor) {
  std::vector<Placement> placements(names.size());
  std::vector<std::vector<Placement>> options(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string_view name = *names[i];
    placements[i].anchorAt = name.find(static_cast<char>(anchor));
    if (name.size() < 4) continue;
    for (std::size_t at = placements[i].anchorAt; at != name.npos; at = name.find(static_cast<char>(anchor), at + 1)) {
      options[i].push_back({at, WindowAt(name, at)});
    }
  }
  for (;;) {
    std::vector<std::pair<Window, std::size_t>> shares;  // by window: how many open names offer it
    for (const auto& offered : options) {
      for (const Placement& option : offered) {
        const auto same = std::find_if(shares.begin(), shares.end(), [&](const auto& s) { return s.first == *option.window; });
        if (same != shares.end()) {
          ++same->second;
        } else {
          shares.emplace_back(*option.window, 1);
        }
      }
    }
    if (shares.empty()) break;
    const Window best = std::max_element(shares.begin(), shares.end(), [](const auto& a, const auto& b) {
                          return a.second < b.second;
                        })->first;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const auto chosen = std::find_if(options[i].begin(), options[i].end(), [&](const Placement& o) { return *o.window == best; });
      if (chosen == options[i].end()) continue;
      placements[i] = *chosen;
      options[i].clear();
    }
  }
  return placements;
}

// About the checks a stop of a pass over `anchor` makes for these names: one for each distinct
// window around a name's first anchor byte, one for each name too short to have one. The pass
// itself shares windows more cleverly (PlaceWindows), which is too slow to weigh every byte with.
std::size_t ChecksPerStop(std::span<const std::string* const> names, unsigned char anchor) {
  std::vector<Window> windows;
  std::size_t checks = 0;
  for (const std::string* name : names) {
    if (name->size() < 4) {
      ++checks;
      continue;
    }
    const Window window = WindowAt(*name, name->find(static_cast<char>(anchor)));
    if (std::find(windows.begin(), windows.end(), window) == windows.end()) windows.push_back(window);
  }
  return checks + windows.size();
}

struct NamedGroup {
  unsigned char anchor;
  std::vector<std::string> names;
};

// Groups that pay, chosen greedily by what they save. A name left alone is not worked out ahead:
// its own search costs what its pass would.
std::vector<NamedGroup> FormGroups(const std::vector<std::string>& names, const SearchMemo::Counts& counts) {
  const std::size_t n = std::min(names.size(), kMostGrouped);
  double total = 0;
  for (std::uint32_t c : counts) total += c;
  total = std::max(total, 1.0);
  std::vector<double> alone(n);
  std::array<std::uint64_t, 256> holders{};  // by byte: bit i when names[i] holds it
  for (std::size_t i = 0; i < n; ++i) {
    alone[i] = PassCost(RarestByte(names[i], counts), 1, counts, total);
    for (char c : names[i]) holders[static_cast<unsigned char>(c)] |= std::uint64_t{1} << i;
  }
  std::vector<NamedGroup> groups;
  std::uint64_t open = n == kMostGrouped ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
  std::vector<const std::string*> members;
  for (;;) {
    std::size_t best = 256;
    double bestSaving = 0;
    for (std::size_t b = 0; b < 256; ++b) {
      const std::uint64_t held = holders[b] & open;
      if ((held & (held - 1)) == 0) continue;  // fewer than two
      double saving = 0;
      members.clear();
      for (std::uint64_t m = held; m != 0; m &= m - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(m));
        saving += alone[i];
        members.push_back(&names[i]);
      }
      saving -= PassCost(static_cast<unsigned char>(b), ChecksPerStop(members, static_cast<unsigned char>(b)),
                         counts, total);
      if (saving > bestSaving) {
        best = b;
        bestSaving = saving;
      }
    }
    if (best == 256) break;
    NamedGroup group{static_cast<unsigned char>(best), {}};
    for (std::uint64_t members = holders[best] & open; members != 0; members &= members - 1) {
      group.names.push_back(names[static_cast<std::size_t>(std::countr_zero(members))]);
    }
    open &= ~holders[best];
    groups.push_back(std::move(group));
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
  for (NamedGroup& group : FormGroups(pending, counts)) pending_.push_back({group.anchor, std::move(group.names)});
}

bool SearchMemo::Known(std::string_view name) const {
  if (std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; })) return true;
  return std::any_of(pending_.begin(), pending_.end(), [&](const Group& g) {
    return std::find(g.names.begin(), g.names.end(), name) != g.names.end();
  });
}

std::optional<SearchMemo::Answer> SearchMemo::LookupFromStart(std::string_view name, const unsigned char* data,
                                                              std::size_t size) {
  // The groups holding this name or a part of it are found now, the others when they are needed.
  for (std::size_t i = 0; i < pending_.size();) {
    const std::vector<std::string>& names = pending_[i].names;
    if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return name.find(n) != name.npos; })) {
      ++i;
      continue;
    }
    const Group taken = std::move(pending_[i]);
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    Run(taken, data, size);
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

void SearchMemo::Run(const Group& group, const unsigned char* data, std::size_t size) {
  struct Member {
    const std::string& name;
    std::size_t anchorAt;  // where the group's byte is in the name
    SymbolMatcher matcher;
    std::optional<std::size_t> first;
    std::optional<std::size_t> end;
  };
  std::vector<const std::string*> names;
  for (const std::string& name : group.names) names.push_back(&name);
  const std::vector<Placement> placements = PlaceWindows(names, group.anchor);
  std::vector<Member> members;
  // Members sharing a window are told apart from a place together.
  struct Context {
    Window window;
    std::vector<std::size_t> members;
  };
  std::vector<Context> contexts;
  std::vector<std::size_t> unwindowed;  // names shorter than four bytes
  for (std::size_t i = 0; i < names.size(); ++i) {
    members.push_back({*names[i], placements[i].anchorAt, SymbolMatcher(*names[i], 0), {}, {}});
    const std::optional<Window>& window = placements[i].window;
    if (!window) {
      unwindowed.push_back(i);
      continue;
    }
    const auto same = std::find_if(contexts.begin(), contexts.end(), [&](const Context& c) { return c.window == *window; });
    if (same != contexts.end()) {
      same->members.push_back(i);
    } else {
      contexts.push_back({*window, {i}});
    }
  }
  std::size_t open = members.size();
  const auto offer = [&](Member& m, std::size_t found) {
    if (m.end || found < m.anchorAt) return;
    const std::size_t candidate = found - m.anchorAt;
    const std::size_t length = m.name.size();
    if (size - candidate < length || data[candidate + length - 1] != static_cast<unsigned char>(m.name.back()) ||
        std::memcmp(data + candidate, m.name.data(), length) != 0) {
      return;
    }
    if (!m.first) m.first = candidate;
    if (candidate < m.matcher.Fresh()) return;
    if (const std::size_t end = m.matcher.Confirm(data, size, candidate); end != 0) {
      m.end = end;
      --open;
    }
  };
  // The bytes that follow the anchor in some member: most stops are told apart by that byte alone.
  std::array<bool, 256> followers{};
  bool anchorLast = false;  // in some member the anchor is the last byte
  for (const Member& m : members) {
    if (m.anchorAt + 1 < m.name.size()) {
      followers[static_cast<unsigned char>(m.name[m.anchorAt + 1])] = true;
    } else {
      anchorLast = true;
    }
  }
  for (std::size_t at = 0; open > 0 && at < size;) {
    const void* hit = std::memchr(data + at, group.anchor, size - at);
    if (hit == nullptr) break;
    const std::size_t found = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - data);
    at = found + 1;
    if (!anchorLast && (found + 1 >= size || !followers[data[found + 1]])) continue;
    for (const Context& c : contexts) {
      const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(found) + c.window.from;
      if (start < 0 || static_cast<std::size_t>(start) + 4 > size) continue;
      std::uint32_t word = 0;
      std::memcpy(&word, data + start, 4);
      if (word != c.window.word) continue;
      for (std::size_t i : c.members) offer(members[i], found);
    }
    for (std::size_t i : unwindowed) offer(members[i], found);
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
