#pragma once
// What a command changed in the data file, constant by constant, told from the bytes before and
// after: for a preview to show what an Apply would write, and for comparing it with what one did.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "settings/setting_names.h"

namespace durodivavu {

// One constant's value, as the file holds it and as it would be after; each as a field reads it
// (constants/direct_constants.h: DirectConstantText), any other as its two low bytes, lo + 256 × hi.
struct ConstantChange {
  std::string name;
  std::string now;
  std::string after;
  Setting setting = Setting::None;  // the setting that writes it, where the command tells it
  bool operator==(const ConstantChange&) const = default;
};

// A byte a command changed: where it lies, and what it held before.
struct ChangedByte {
  std::size_t position;
  unsigned char before;
};

// One change per constant whose value holds a byte of `changed` (in file order, each differing
// from what `after`, the file after the change, holds there), in file order. A value lies 29 to 32
// bytes behind the line feed that ends its constant's name; a byte in no value, which no command
// of this program writes, is told under the name "byte N" with its two bytes.
std::vector<ConstantChange> ConstantChanges(std::span<const unsigned char> after, std::span<const ChangedByte> changed);
// The same for two whole files of the same size, before and after.
std::vector<ConstantChange> ConstantChanges(std::span<const unsigned char> before, std::span<const unsigned char> after);

}  // namespace durodivavu
