#include "numbers/FloatChars.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

#include "numbers/ExactDecimal.h"

namespace {
// The midpoints between a positive finite float and its two neighbours. A decimal strictly
// between them reads back as the float; one on either of them does when the float's mantissa
// is even (reading rounds halves to even).
struct Neighbourhood {
  ExactDecimal low;
  ExactDecimal high;
  bool evenMantissa;
};

Neighbourhood MidpointsAround(float magnitude) {
  const auto bits = FloatBits(magnitude);
  const std::uint32_t field = bits >> 23;
  const std::uint32_t fraction = bits & 0x7FFFFF;
  const std::uint64_t m = field == 0 ? fraction : (fraction | 0x800000u);
  const int e = field == 0 ? -149 : static_cast<int>(field) - 150;
  // At a power of two the float below is half as far away as the one above.
  ExactDecimal low = fraction == 0 && field > 1 ? ExactBinaryValue(4 * m - 1, e - 2)
                                                 : ExactBinaryValue(2 * m - 1, e - 1);
  return {std::move(low), ExactBinaryValue(2 * m + 1, e - 1), m % 2 == 0};
}

bool ReadsBackAs(const ExactDecimal& d, const Neighbourhood& n) {
  const int low = CompareDecimals(d, n.low);
  const int high = CompareDecimals(d, n.high);
  if (low > 0 && high < 0) return true;
  return (low == 0 || high == 0) && n.evenMantissa;
}

int ScientificExponent(const ExactDecimal& d) {
  return static_cast<int>(d.digits.size()) + d.exponent - 1;
}

// The p-digit decimal next to `d` (which has at most p digits) upwards or downwards.
ExactDecimal NextWithDigits(const ExactDecimal& d, int p, bool upwards) {
  std::uint64_t k = 0;
  for (char c : d.digits) k = k * 10 + static_cast<std::uint64_t>(c - '0');
  int scale = d.exponent;
  for (int i = static_cast<int>(d.digits.size()); i < p; ++i) {
    k *= 10;
    --scale;
  }
  std::uint64_t smallest = 1;
  for (int i = 1; i < p; ++i) smallest *= 10;
  if (upwards) {
    ++k;
  } else if (k == smallest) {
    // Below 10^(p-1) * 10^scale the p-digit grid is ten times finer.
    k = smallest * 10 - 1;
    --scale;
  } else {
    --k;
  }
  ExactDecimal next = ExactBinaryValue(k, 0);
  next.exponent += scale;
  return next;
}

// The shortest decimal that reads back as the positive finite float, the nearest one among
// several of that length.
ExactDecimal ShortestDecimal(float magnitude) {
  const ExactDecimal exact = ExactFloatMagnitude(magnitude);
  const Neighbourhood around = MidpointsAround(magnitude);
  // Nine significant digits always read back as the float.
  for (int p = 1; p < 9; ++p) {
    const ExactDecimal nearest = RoundToDigits(exact, p);
    if (ReadsBackAs(nearest, around)) return nearest;
    // The nearest p-digit decimal is too far; the one on the float's other side may be close
    // enough where the float's neighbours lie at different distances.
    const ExactDecimal other = NextWithDigits(nearest, p, CompareDecimals(nearest, exact) < 0);
    if (ReadsBackAs(other, around)) return other;
  }
  return RoundToDigits(exact, 9);
}

std::string FixedText(const std::string& digits, int exponent) {
  const int count = static_cast<int>(digits.size());
  if (exponent >= count - 1) return digits + std::string(static_cast<std::size_t>(exponent - count + 1), '0');
  if (exponent >= 0) {
    const auto whole = static_cast<std::size_t>(exponent + 1);
    return digits.substr(0, whole) + "." + digits.substr(whole);
  }
  return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
}

std::string ScientificText(const std::string& digits, int exponent) {
  std::string text(1, digits[0]);
  if (digits.size() > 1) text += "." + digits.substr(1);
  text += exponent < 0 ? "e-" : "e+";
  const std::string power = std::to_string(exponent < 0 ? -exponent : exponent);
  if (power.size() < 2) text += '0';
  return text + power;
}

// Infinity, not-a-number and zero, as the library writes them; false for other values.
bool SpecialText(float value, std::string& text) {
  const char* sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) text = std::string(sign) + "nan";
  else if (std::isinf(value)) text = std::string(sign) + "inf";
  else if (value == 0.0f) text = std::string(sign) + "0";
  else return false;
  return true;
}

std::to_chars_result Written(char* first, char* last, const std::string& text) {
  if (last - first < static_cast<std::ptrdiff_t>(text.size())) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Case-insensitive match of a lower-case word at `at`.
bool Matches(const char* at, const char* last, const char* word) {
  for (; *word != '\0'; ++word, ++at) {
    if (at == last) return false;
    const char c = (*at >= 'A' && *at <= 'Z') ? static_cast<char>(*at - 'A' + 'a') : *at;
    if (c != *word) return false;
  }
  return true;
}

// The float nearest to a positive decimal that lies strictly between half the least
// subnormal and the midpoint above the largest float; halves go to the even mantissa.
float NearestFloat(const ExactDecimal& d) {
  // Floats are ordered as their bit patterns: the largest not above d, by bisection. The
  // library's double reading (of a text with no decimal point, so that no locale matters),
  // narrowed to float, lies within a float or so of it: bisection starts round there, and over
  // the whole range where that guess does not hold.
  std::uint32_t low = 0;
  std::uint32_t high = 0x7F7FFFFF;
  const std::string text = d.digits + "e" + std::to_string(d.exponent);
  const float guess = static_cast<float>(std::strtod(text.c_str(), nullptr));
  if (std::isfinite(guess) && guess > 0.0f) {
    const std::uint32_t bits = FloatBits(guess);
    const std::uint32_t below = bits > 2 ? bits - 2 : 0;
    const std::uint32_t above = bits + 2 < 0x7F7FFFFF ? bits + 2 : 0x7F7FFFFF;
    if (CompareDecimals(ExactFloatMagnitude(FloatOfBits(below)), d) <= 0 &&
        CompareDecimals(ExactFloatMagnitude(FloatOfBits(above)), d) > 0) {
      low = below;
      high = above - 1;
    }
  }
  while (low < high) {
    const std::uint32_t middle = low + (high - low + 1) / 2;
    if (CompareDecimals(ExactFloatMagnitude(FloatOfBits(middle)), d) <= 0) low = middle;
    else high = middle - 1;
  }
  if (low == 0) return FloatOfBits(1);
  const int order = CompareDecimals(d, MidpointsAround(FloatOfBits(low)).high);
  if (order > 0 || (order == 0 && low % 2 == 1)) ++low;
  return FloatOfBits(low);
}
}  // namespace

std::to_chars_result ExactFloatToChars(char* first, char* last, float value) {
  std::string text;
  if (!SpecialText(value, text)) {
    const float magnitude = std::fabs(value);
    const ExactDecimal d = ShortestDecimal(magnitude);
    const int exponent = ScientificExponent(d);
    std::string fixed = FixedText(d.digits, exponent);
    std::string scientific = ScientificText(d.digits, exponent);
    // A whole number in fixed form is written with all its own digits, not the shortest
    // digits and zeros: 123456792, not 123456790.
    if (exponent >= static_cast<int>(d.digits.size()) - 1) {
      const ExactDecimal whole = ExactFloatMagnitude(magnitude);
      fixed = FixedText(whole.digits, ScientificExponent(whole));
    }
    text = std::string(value < 0 ? "-" : "") +
           (fixed.size() <= scientific.size() ? fixed : scientific);
  }
  return Written(first, last, text);
}

std::to_chars_result ExactFloatToChars(char* first, char* last, float value, int precision) {
  std::string text;
  if (!SpecialText(value, text)) {
    // printf's %g: precision 0 counts as 1; fixed form for exponents from -4 to below the
    // precision; trailing zeros and a bare decimal point dropped either way.
    const int p = precision < 1 ? 1 : precision;
    const ExactDecimal d = RoundToDigits(ExactFloatMagnitude(std::fabs(value)), p);
    const int exponent = ScientificExponent(d);
    text = std::string(value < 0 ? "-" : "") + (exponent >= -4 && exponent < p
                                                     ? FixedText(d.digits, exponent)
                                                     : ScientificText(d.digits, exponent));
  }
  return Written(first, last, text);
}

std::from_chars_result ExactFloatFromChars(const char* first, const char* last, float& value) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  const float sign = negative ? -1.0f : 1.0f;
  if (Matches(p, last, "inf")) {
    p += Matches(p, last, "infinity") ? 8 : 3;
    value = sign * std::numeric_limits<float>::infinity();
    return {p, std::errc()};
  }
  if (Matches(p, last, "nan")) {
    p += 3;
    // An optional "(n-char-sequence)".
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (IsDigit(*q) || *q == '_' || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z'))) ++q;
      if (q != last && *q == ')') p = q + 1;
    }
    value = std::copysign(std::numeric_limits<float>::quiet_NaN(), sign);
    return {p, std::errc()};
  }

  std::string digits;
  long long exponent = 0;
  bool anyDigit = false;
  for (; p != last && IsDigit(*p); ++p) {
    anyDigit = true;
    if (!digits.empty() || *p != '0') digits.push_back(*p);
  }
  if (p != last && *p == '.') {
    const char* q = p + 1;
    for (; q != last && IsDigit(*q); ++q) {
      anyDigit = true;
      if (!digits.empty() || *q != '0') digits.push_back(*q);
      --exponent;
    }
    // A lone "." is no number; "5." is five.
    if (anyDigit) p = q;
  }
  if (!anyDigit) return {first, std::errc::invalid_argument};
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    const bool negativePower = q != last && *q == '-';
    if (q != last && (*q == '-' || *q == '+')) ++q;
    if (q != last && IsDigit(*q)) {
      long long power = 0;
      for (; q != last && IsDigit(*q); ++q)
        if (power < 100000) power = power * 10 + (*q - '0');
      exponent += negativePower ? -power : power;
      p = q;
    }
  }
  while (!digits.empty() && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  if (digits.empty()) {
    value = sign * 0.0f;
    return {p, std::errc()};
  }
  // Far outside the float range either way: no need to hold the exponent exactly.
  if (exponent + static_cast<long long>(digits.size()) > 100 ||
      exponent + static_cast<long long>(digits.size()) < -100)
    return {p, std::errc::result_out_of_range};
  const ExactDecimal d{digits, static_cast<int>(exponent)};
  // Past the midpoint above the largest float it rounds to infinity; at or below half the
  // least subnormal, to zero: both out of range.
  if (CompareDecimals(d, ExactBinaryValue(2 * std::uint64_t{0xFFFFFF} + 1, 103)) >= 0 ||
      CompareDecimals(d, ExactBinaryValue(1, -150)) <= 0)
    return {p, std::errc::result_out_of_range};
  value = sign * NearestFloat(d);
  return {p, std::errc()};
}

// libc++ (the WebAssembly build's) has no floating-point conversions in the versions in use;
// the other libraries have them, correct and faster.
#if defined(_LIBCPP_VERSION)
std::to_chars_result FloatToChars(char* first, char* last, float value) {
  return ExactFloatToChars(first, last, value);
}
std::to_chars_result FloatToChars(char* first, char* last, float value, int precision) {
  return ExactFloatToChars(first, last, value, precision);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  return ExactFloatFromChars(first, last, value);
}
#else
std::to_chars_result FloatToChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}
std::to_chars_result FloatToChars(char* first, char* last, float value, int precision) {
  return std::to_chars(first, last, value, std::chars_format::general, precision);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
#endif
