#include "patch/constants/constant_changes.h"

#include <array>
#include <optional>
#include <string_view>

#include "patch/constants/direct_constants.h"
#include "patch/datafile/constant_layout.h"

namespace durodivavu {

namespace {

constexpr std::size_t kValueBytes = 4;

struct ValueAt {
  std::size_t position;  // of the value's first byte
};

// The value that holds the byte at `position`, and its constant's name. The farthest line feed is taken: a nearer one lies
// among the skipped bytes of the same constant, whose own line feed has a name byte behind it only
// when the name is fewer than four bytes long.
std::optional<ValueAt> ValueHolding(const ByteBefore& byte, std::size_t position, std::string& name) {
  for (std::size_t into = kValueBytes; into-- > 0;) {
    if (position < into + kNameToValue + 1) continue;
    const std::size_t lineFeed = position - into - kNameToValue;
    if (byte(lineFeed) != '\n' || !IsConstantNameByte(byte(lineFeed - 1))) continue;
    std::size_t begin = lineFeed - 1;
    while (begin > 0 && IsConstantNameByte(byte(begin - 1))) --begin;
    name.clear();
    for (std::size_t at = begin; at < lineFeed; ++at) name += static_cast<char>(byte(at));
    return ValueAt{position - into};
  }
  return std::nullopt;
}

std::string ValueText(std::string_view name, const ByteBefore& byte, std::size_t size, std::size_t position) {
  std::array<unsigned char, kValueBytes> value{};
  for (std::size_t i = 0; i < kValueBytes && position + i < size; ++i) value[i] = byte(position + i);
  if (std::optional<std::string> text = DirectConstantText(name, value)) return *text;
  return std::to_string(value[0] + 256 * value[1]);
}

}  // namespace

std::vector<ConstantChange> ConstantChanges(const ByteBefore& before, std::span<const unsigned char> after,
                                            std::span<const std::size_t> positions) {
  const ByteBefore afterByte = [&](std::size_t at) { return after[at]; };
  std::vector<ConstantChange> changes;
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t lastValue = kNone;
  std::string name;
  for (const std::size_t at : positions) {
    const std::optional<ValueAt> value = ValueHolding(before, at, name);
    if (!value) {
      changes.push_back({"byte " + std::to_string(at), std::to_string(before(at)), std::to_string(after[at])});
      lastValue = kNone;
      continue;
    }
    if (value->position == lastValue) continue;  // another byte of the same value
    lastValue = value->position;
    changes.push_back({name, ValueText(name, before, after.size(), value->position),
                       ValueText(name, afterByte, after.size(), value->position)});
  }
  return changes;
}

}  // namespace durodivavu
