#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Searches from the start of the file worked out ahead of time. A search runs from one stop of a
// byte search to the next, and the stops cost far more than the bytes between them. The names a
// command is about to search for are grouped by a byte they share where one pass stopping at that
// byte costs less than a pass for each of them (each at its own rarest byte), and each group is
// found in that one pass. Answers are kept while the stream's writes cannot have changed them. The
// scanner is fresh after every byte that does not occur in the name, so a write changes nothing
// outside the run of the name's bytes around it: the answer stands when the write lies behind the
// end of the match, where the scanner stopped, when its old and new byte both lie outside the
// name, or when the name does not occur in that run and the match lies beyond it.
class SearchMemo {
 public:
  using Counts = std::array<std::uint32_t, 256>;

  // Names that searches from the start are expected for. Nothing is searched yet: a group is found
  // when a search first needs one of its names or a part of its name.
  void Expect(std::span<const std::string> names, const Counts& counts);

  struct Answer {
    bool known;            // the scanner's result: found (match end) or not
    std::size_t position;  // known: the end of the match, or 0 when there is none; otherwise the
                           // first place an occurrence of the name can begin
  };
  // What is known of a search for `name` from `from` in `data`; nullopt when nothing is.
  std::optional<Answer> Lookup(std::string_view name, std::size_t from, const unsigned char* data, std::size_t size) {
    if (from != 0 || (entries_.empty() && pending_.empty())) return std::nullopt;
    return LookupFromStart(name, data, size);
  }

  // Called after each byte the stream writes, with the byte that was there before.
  void Written(const unsigned char* data, std::size_t size, std::size_t position, unsigned char before) {
    if (watched_[before] || watched_[data[position]]) Recheck(data, size, position, before);
  }
  void Clear();

 private:
  struct Entry {
    std::string name;
    std::optional<std::size_t> firstOccurrence;
    std::optional<std::size_t> matchEnd;
    std::size_t readUpTo;  // the scanner read no byte from here on
    std::array<bool, 256> bytes;
  };
  struct Group {
    unsigned char anchor;  // a byte of every name
    std::vector<std::string> names;
  };

  std::optional<Answer> LookupFromStart(std::string_view name, const unsigned char* data, std::size_t size);
  void Run(const Group& group, const unsigned char* data, std::size_t size);
  void Recheck(const unsigned char* data, std::size_t size, std::size_t position, unsigned char before);
  bool Known(std::string_view name) const;

  std::vector<Entry> entries_;
  std::vector<Group> pending_;
  std::array<bool, 256> watched_{};  // the bytes of every entry's name
};
