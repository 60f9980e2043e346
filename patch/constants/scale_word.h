#pragma once
#include <cstdint>

namespace durodivavu {

// The factor for a percentage: p times the single-precision 0.01, rounded to single precision.
// Exactly p/100 only for multiples of 25; callers must use this so that every value agrees.
float PercentFactor(std::int32_t percentage);

// Scales the 16-bit value lo + 256 * hi by factor with the system's own rounding: the product
// rounded to single precision, then to the nearest integer with exact halves going down. A result
// that does not fit 16 bits saturates at 65535, so an increase never turns into a decrease.
std::uint16_t ScaleWord(std::uint8_t lo, std::uint8_t hi, float factor);

}  // namespace durodivavu
