#include "patch/constants/constant_changes.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "patch/constants/direct_constants.h"
#include "patch/datafile/constant_layout.h"

namespace durodivavu {

namespace {

constexpr std::size_t kValueBytes = 4;

// The file as it was before the change: `after`, with the changed bytes' old values. Looked up in
// file order, near the changed byte in hand: a walk of a step or two from the last one found.
class FileBefore {
 public:
  FileBefore(std::span<const unsigned char> after, std::span<const ChangedByte> changed)
      : after_(after), changed_(changed) {}
  unsigned char operator()(std::size_t position) const {
    if (changed_.empty()) return after_[position];
    while (at_ > 0 && changed_[at_].position > position) --at_;
    while (at_ + 1 < changed_.size() && changed_[at_].position < position) ++at_;
    return changed_[at_].position == position ? changed_[at_].before : after_[position];
  }

 private:
  std::span<const unsigned char> after_;
  std::span<const ChangedByte> changed_;
  mutable std::size_t at_ = 0;
};

// Where the value that holds the byte at `position` begins, and where its constant's name lies.
// The farthest line feed is taken: a nearer one lies among the skipped bytes of the same constant.
struct ValueAt {
  std::size_t value;
  std::size_t nameBegin;
  std::size_t nameEnd;  // the line feed
};
template <typename Bytes>
std::optional<ValueAt> ValueHolding(const Bytes& byte, std::size_t position) {
  for (std::size_t into = kValueBytes; into-- > 0;) {
    if (position < into + kNameToValue + 1) continue;
    const std::size_t lineFeed = position - into - kNameToValue;
    if (byte(lineFeed) != '\n' || !IsConstantNameByte(byte(lineFeed - 1))) continue;
    std::size_t begin = lineFeed - 1;
    while (begin > 0 && IsConstantNameByte(byte(begin - 1))) --begin;
    return ValueAt{position - into, begin, lineFeed};
  }
  return std::nullopt;
}

template <typename Bytes>
std::string ValueText(std::string_view name, const Bytes& byte, std::size_t size, std::size_t position) {
  std::array<unsigned char, kValueBytes> value{};
  for (std::size_t i = 0; i < kValueBytes && position + i < size; ++i) value[i] = byte(position + i);
  if (std::optional<std::string> text = DirectConstantText(name, value)) return *text;
  return std::to_string(value[0] + 256 * value[1]);
}

}  // namespace

std::vector<ConstantChange> ConstantChanges(std::span<const unsigned char> after, std::span<const ChangedByte> changed) {
  const FileBefore before(after, changed);
  const auto afterByte = [&](std::size_t at) { return after[at]; };
  std::vector<ConstantChange> changes;
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t lastValue = kNone;
  std::string name;
  for (std::size_t k = 0; k < changed.size(); ++k) {
    const ChangedByte& byte = changed[k];
    const std::size_t at = byte.position;
    // Between the changed byte before this one and this one, the file is as it was.
    const std::size_t sameFrom = k == 0 ? 0 : changed[k - 1].position + 1;
    const auto behind = [&](std::size_t p) { return p >= sameFrom && p < at ? after[p] : before(p); };
    const std::optional<ValueAt> value = ValueHolding(behind, at);
    if (!value) {
      changes.push_back({"byte " + std::to_string(at), std::to_string(byte.before), std::to_string(after[at])});
      lastValue = kNone;
      continue;
    }
    if (value->value == lastValue) continue;  // another byte of the same value
    lastValue = value->value;
    if (value->nameBegin >= sameFrom) {
      name.assign(reinterpret_cast<const char*>(after.data()) + value->nameBegin, value->nameEnd - value->nameBegin);
    } else {
      name.clear();
      for (std::size_t p = value->nameBegin; p < value->nameEnd; ++p) name += static_cast<char>(before(p));
    }
    changes.push_back({name, ValueText(name, before, after.size(), value->value),
                       ValueText(name, afterByte, after.size(), value->value)});
  }
  return changes;
}

std::vector<ConstantChange> ConstantChanges(std::span<const unsigned char> before, std::span<const unsigned char> after) {
  std::vector<ChangedByte> changed;
  for (std::size_t at = 0; at < before.size() && at < after.size(); ++at) {
    if (before[at] != after[at]) changed.push_back({at, before[at]});
  }
  return ConstantChanges(after, changed);
}

}  // namespace durodivavu
