#pragma once
// How a dialog edit's text is read as a number when the controls are pulled into their fields.
// No platform header, so the rule is tested natively as well.
#include <cstdint>
#include <optional>
#include <string_view>

namespace durodivavu {

// One decimal integer with an optional sign, blanks (spaces, tabs) allowed before and after it.
// Empty, anything else in the text, or a number outside 32 bits: nullopt.
std::optional<std::int32_t> ParseDialogInteger(std::string_view text);

}  // namespace durodivavu
