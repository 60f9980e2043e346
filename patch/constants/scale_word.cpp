#include "patch/constants/scale_word.h"

#include <cmath>

namespace durodivavu {

float PercentFactor(std::int32_t percentage) {
  // The product of a 32-bit integer and a float is exact in double; the one rounding is to float.
  return static_cast<float>(static_cast<double>(percentage) * static_cast<double>(0.01f));
}

std::uint16_t ScaleWord(std::uint8_t lo, std::uint8_t hi, float factor) {
  const double value = lo + 256.0 * hi;
  const double product = value * static_cast<double>(factor);  // at most 40 significant bits: exact
  const double whole = std::trunc(product);
  const double single = static_cast<double>(static_cast<float>(product));
  const double result = single - whole > 0.5 ? whole + 1 : whole;
  if (result >= 65535.0) return 65535;
  return static_cast<std::uint16_t>(result);
}

}  // namespace durodivavu
