#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// A non-negative decimal number held exactly: `digits` (no leading zeros, no trailing zeros;
// empty for zero) times ten to the power `exponent`. Every finite float is one of these, with
// at most 112 significant digits.
struct ExactDecimal {
  std::string digits;
  int exponent = 0;
};

// A float's bits and back (std::bit_cast is missing from some standard libraries in use).
inline std::uint32_t FloatBits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
inline float FloatOfBits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The exact value of `mantissa` times two to the power `binaryExponent`.
ExactDecimal ExactBinaryValue(std::uint64_t mantissa, int binaryExponent);

// The exact value of a finite float's magnitude.
ExactDecimal ExactFloatMagnitude(float value);

// -1, 0 or 1 as a is less than, equal to or greater than b.
int CompareDecimals(const ExactDecimal& a, const ExactDecimal& b);

// `value` rounded to `significant` digits, halves to the even last digit.
ExactDecimal RoundToDigits(const ExactDecimal& value, int significant);
