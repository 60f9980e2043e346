#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The byte-at-a-time scanner's verdict on the places where one name occurs as a substring, offered
// in file order. The scanner is fresh (no partial match under way) just after every byte that does
// not occur in the name, so every true match is such an occurrence, and it is confirmed by
// replaying the byte-exact scan only from the last such byte before it.
class SymbolMatcher {
 public:
  // `fresh`: where the scan begins; the scanner is fresh there.
  SymbolMatcher(std::string_view name, std::size_t fresh);

  // `at`: an occurrence of the name at or after Fresh(). The end of the match the scanner finds
  // there, or 0 when it passes over it; Fresh() then lies beyond `at`, and occurrences before it
  // are passed over too.
  std::size_t Confirm(const unsigned char* data, std::size_t size, std::size_t at);
  std::size_t Fresh() const { return fresh_; }

 private:
  bool InName(unsigned char byte);

  std::string_view name_;
  // A bit per byte value, set up only when a walk back needs more than one byte: most occurrences
  // follow a byte the name does not hold, and one look through the name tells that.
  std::optional<std::array<std::uint64_t, 4>> inName_;
  std::size_t fresh_;
};
