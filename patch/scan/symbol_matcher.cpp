#include "patch/scan/symbol_matcher.h"

#include <algorithm>

namespace {

using Byte = unsigned char;

// The byte-at-a-time scanner, from a point where it is fresh up to the first point after `beyond`
// where it is fresh again. Returns the end of the match when one starts before that point, else 0
// with `resume` set to the fresh point.
std::size_t ScanFrom(const Byte* data, std::size_t size, std::string_view name, std::size_t from,
                     std::size_t beyond, std::size_t& resume) {
  const Byte first = static_cast<Byte>(name[0]);
  std::size_t i = from;
  while (i <= beyond && i < size) {
    if (data[i] != first) {
      ++i;
      continue;
    }
    std::size_t k = 1;
    while (k < name.size()) {
      if (i + k >= size) {  // the read fails: end of file
        resume = size;
        return 0;
      }
      if (data[i + k] != static_cast<Byte>(name[k])) break;
      ++k;
    }
    if (k == name.size()) return i + k;
    i += k + 1;  // the failing byte is consumed
  }
  resume = std::min(i, size);
  return 0;
}

}  // namespace

SymbolMatcher::SymbolMatcher(std::string_view name, std::size_t fresh) : name_(name), fresh_(fresh) {}

bool SymbolMatcher::InName(unsigned char byte) {
  if (!inName_) {
    // Gathered in registers: or-ing into memory a byte at a time waits on each store.
    std::uint64_t w0 = 0, w1 = 0, w2 = 0, w3 = 0;
    for (char c : name_) {
      const Byte b = static_cast<Byte>(c);
      const std::uint64_t bit = std::uint64_t{1} << (b & 63);
      w0 |= (b >> 6) == 0 ? bit : 0;
      w1 |= (b >> 6) == 1 ? bit : 0;
      w2 |= (b >> 6) == 2 ? bit : 0;
      w3 |= (b >> 6) == 3 ? bit : 0;
    }
    inName_ = {w0, w1, w2, w3};
  }
  return ((*inName_)[byte >> 6] >> (byte & 63) & 1) != 0;
}

std::size_t SymbolMatcher::Confirm(const unsigned char* data, std::size_t size, std::size_t at) {
  std::size_t start = at;
  if (start > fresh_ && name_.find(static_cast<char>(data[start - 1])) != std::string_view::npos) {
    --start;
    while (start > fresh_ && InName(data[start - 1])) --start;
  }
  // Fresh at the occurrence itself: the scanner reads it as it is.
  if (start == at) return at + name_.size();
  std::size_t resume = 0;
  const std::size_t end = ScanFrom(data, size, name_, start, at, resume);
  if (end == 0) fresh_ = std::max(resume, at + 1);
  return end;
}
