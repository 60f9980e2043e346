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

// The position of the value that holds the byte at `position`, and its constant's name. The
// farthest line feed is taken: a nearer one lies among the skipped bytes of the same constant.
template <typename Bytes>
std::optional<std::size_t> ValueHolding(const Bytes& byte, std::size_t position, std::string& name) {
  for (std::size_t into = kValueBytes; into-- > 0;) {
    if (position < into + kNameToValue + 1) continue;
    const std::size_t lineFeed = position - into - kNameToValue;
    if (byte(lineFeed) != '\n' || !IsConstantNameByte(byte(lineFeed - 1))) continue;
    std::size_t begin = lineFeed - 1;
    while (begin > 0 && IsConstantNameByte(byte(begin - 1))) --begin;
    name.clear();
    for (std::size_t at = begin; at < lineFeed; ++at) name += static_cast<char>(byte(at));
    return position - into;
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
  for (const ChangedByte& byte : changed) {
    const std::size_t at = byte.position;
    const std::optional<std::size_t> value = ValueHolding(before, at, name);
    if (!value) {
      changes.push_back({"byte " + std::to_string(at), std::to_string(byte.before), std::to_string(after[at])});
      lastValue = kNone;
      continue;
    }
    if (*value == lastValue) continue;  // another byte of the same value
    lastValue = *value;
    changes.push_back({name, ValueText(name, before, after.size(), *value), ValueText(name, afterByte, after.size(), *value)});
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
