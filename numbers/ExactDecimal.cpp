/*
 * Turns binary floating-point values into exact decimals, and compares and rounds those without
 * any floating-point arithmetic. A value is built as a big integer in limbs, written out as
 * decimal digits and then normalised. Comparison and rounding rely on that normal form, so every
 * result built here goes through the same step or is returned as an unchanged input.
 */
#include "numbers/ExactDecimal.h"

#include <algorithm>
#include <vector>

namespace {
// An unsigned integer of any size in base-2^32 limbs, least significant first.
using Limbs = std::vector<std::uint32_t>;

void MultiplySmall(Limbs& n, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : n) {
    // This cannot overflow: (2^32 - 1)^2 plus a carry of at most 2^32 - 1 stays below 2^64.
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) n.push_back(static_cast<std::uint32_t>(carry));
}

void ShiftLeft(Limbs& n, int bits) {
  // Whole limbs first: a shift by 35 inserts one zero limb at the low end and then shifts by 3.
  n.insert(n.begin(), static_cast<std::size_t>(bits / 32), 0u);
  const int rest = bits % 32;
  // Without this return, the shift by 32 - rest below would be by the full width of a limb, which
  // is undefined.
  if (rest == 0) return;
  std::uint32_t carry = 0;
  for (std::uint32_t& limb : n) {
    const std::uint32_t next = limb >> (32 - rest);
    limb = (limb << rest) | carry;
    carry = next;
  }
  if (carry != 0) n.push_back(carry);
}

// 5^k for k from 0 to 13, the largest that fits 32 bits.
std::uint32_t PowerOfFive(int k) {
  std::uint32_t power = 1;
  for (int i = 0; i < k; ++i) power *= 5;
  return power;
}

// Divides by 10^9 in place and returns the remainder.
std::uint32_t DivideByBillion(Limbs& n) {
  constexpr std::uint64_t kBillion = 1000000000;
  std::uint64_t remainder = 0;
  for (std::size_t i = n.size(); i-- > 0;) {
    // The remainder is below 10^9, so the quotient of this division fits one limb.
    const std::uint64_t part = (remainder << 32) | n[i];
    n[i] = static_cast<std::uint32_t>(part / kBillion);
    remainder = part % kBillion;
  }
  while (!n.empty() && n.back() == 0) n.pop_back();
  return static_cast<std::uint32_t>(remainder);
}

std::string DecimalDigits(Limbs n) {
  std::string reversed;
  while (!n.empty()) {
    std::uint32_t chunk = DivideByBillion(n);
    // All nine digits are written, zeros included, because a chunk may have others above it:
    // 1000000005 gives chunks 5 and 1. The surplus zeros of the top chunk are removed afterwards.
    for (int i = 0; i < 9; ++i) {
      reversed.push_back(static_cast<char>('0' + chunk % 10));
      chunk /= 10;
    }
  }
  while (!reversed.empty() && reversed.back() == '0') reversed.pop_back();
  return std::string(reversed.rbegin(), reversed.rend());
}

// Moves trailing zeros of the digits into the exponent.
ExactDecimal Normalised(std::string digits, int exponent) {
  std::size_t end = digits.size();
  while (end > 0 && digits[end - 1] == '0') --end;
  std::size_t begin = 0;
  while (begin < end && digits[begin] == '0') ++begin;
  if (begin == end) return {};
  // "1200" with exponent -1 becomes "12" with exponent 1.
  exponent += static_cast<int>(digits.size() - end);
  return {digits.substr(begin, end - begin), exponent};
}
}  // namespace

ExactDecimal ExactBinaryValue(std::uint64_t mantissa, int binaryExponent) {
  if (mantissa == 0) return {};
  Limbs n{static_cast<std::uint32_t>(mantissa), static_cast<std::uint32_t>(mantissa >> 32)};
  int exponent = 0;
  if (binaryExponent >= 0) {
    ShiftLeft(n, binaryExponent);
  } else {
    // m * 2^-k = m * 5^k * 10^-k.
    for (int k = -binaryExponent; k > 0; k -= 13) MultiplySmall(n, PowerOfFive(std::min(k, 13)));
    // For 3 * 2^-2 the integer is 3 * 25 = 75 and the exponent -2, so 0.75.
    exponent = binaryExponent;
  }
  while (!n.empty() && n.back() == 0) n.pop_back();
  return Normalised(DecimalDigits(std::move(n)), exponent);
}

ExactDecimal ExactFloatMagnitude(float value) {
  const auto bits = FloatBits(value);
  const std::uint32_t field = (bits >> 23) & 0xFF;
  const std::uint32_t fraction = bits & 0x7FFFFF;
  // Subnormals have no implicit leading bit and share one scale. For others 150 is the bias 127
  // plus 23 fraction bits: 1.0 has field 127, giving 0x800000 * 2^-23.
  if (field == 0) return ExactBinaryValue(fraction, -149);
  return ExactBinaryValue(fraction | 0x800000u, static_cast<int>(field) - 150);
}

int CompareDecimals(const ExactDecimal& a, const ExactDecimal& b) {
  if (a.digits.empty() || b.digits.empty())
    return static_cast<int>(!a.digits.empty()) - static_cast<int>(!b.digits.empty());
  // Place of the leading digit decides first.
  const long long leadA = static_cast<long long>(a.digits.size()) + a.exponent;
  // 95 leads at place 2 and 1 * 10^2 at place 3, so 95 is smaller although its first digit is
  // larger.
  const long long leadB = static_cast<long long>(b.digits.size()) + b.exponent;
  if (leadA != leadB) return leadA < leadB ? -1 : 1;
  const std::size_t common = std::min(a.digits.size(), b.digits.size());
  const int order = a.digits.compare(0, common, b.digits, 0, common);
  if (order != 0) return order < 0 ? -1 : 1;
  // Equal so far: the one with digits left over (never zeros: both are normalised) is larger.
  if (a.digits.size() == b.digits.size()) return 0;
  return a.digits.size() > b.digits.size() ? 1 : -1;
}

ExactDecimal RoundToDigits(const ExactDecimal& value, int significant) {
  if (significant < 1) significant = 1;
  const auto keep = static_cast<std::size_t>(significant);
  if (value.digits.size() <= keep) return value;
  std::string kept = value.digits.substr(0, keep);
  const int exponent = value.exponent + static_cast<int>(value.digits.size() - keep);
  const char first = value.digits[keep];
  const bool restNonZero = value.digits.size() > keep + 1;  // normalised: the last digit is not 0
  // To one digit, 25 gives 20 and 35 gives 40, but 251 gives 300, being past the half.
  const bool up = first > '5' || (first == '5' && (restNonZero || (kept.back() - '0') % 2 == 1));
  if (!up) return Normalised(std::move(kept), exponent);
  std::size_t i = kept.size();
  while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
  // Every kept digit was a 9: 996 to two digits turns "99" into "100" with exponent 1, normalised
  // to 1 * 10^3.
  if (i == 0) return Normalised("1" + kept, exponent);
  ++kept[i - 1];
  return Normalised(std::move(kept), exponent);
}
