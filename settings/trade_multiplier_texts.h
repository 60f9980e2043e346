#pragma once
// The four entries of the trade multiplier list. Compared byte for byte with what the user chose.
#include <string_view>

namespace durodivavu {

inline constexpr const char* kTradeAotwDefault = "0.15 (AotW default)";
inline constexpr const char* kTradeV2Default = "0.25 (V2 default)";
inline constexpr const char* kTradeHalf = "0.5";
inline constexpr const char* kTradeEqualPrices = "1.0 (equal P-/ S prices)";

// One of the four, the only texts Apply writes.
constexpr bool IsTradeMultiplierEntry(std::string_view text) {
  for (std::string_view entry : {kTradeAotwDefault, kTradeV2Default, kTradeHalf, kTradeEqualPrices}) {
    if (text == entry) return true;
  }
  return false;
}

}  // namespace durodivavu
