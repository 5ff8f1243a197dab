// The exact conversions against the standard library's (GCC's, Clang's on libstdc++, MinGW's),
// byte for byte, over every kind of float: and against worked figures where no library is the
// judge.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numbers/FloatChars.h"

namespace {
std::string Exact(float value) {
  char buffer[64];
  return std::string(buffer, ExactFloatToChars(buffer, buffer + sizeof buffer, value).ptr);
}
std::string Exact(float value, int precision) {
  char buffer[160];
  return std::string(buffer, ExactFloatToChars(buffer, buffer + sizeof buffer, value, precision).ptr);
}
std::string Library(float value) {
  char buffer[64];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}
std::string Library(float value, int precision) {
  char buffer[160];
  return std::string(
      buffer,
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision).ptr);
}

// The floats where printing goes wrong if it goes wrong anywhere: zeros, the subnormal range's
// ends, powers of two and of ten and their neighbours, the largest float, halves at seven
// digits, the elevator's own figures.
std::vector<float> EdgeFloats() {
  std::vector<float> values = {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 0.2f, 0.3f, 0.7f, 0.05f, 0.006f,
                               2.95f, 14.75f, 15.0f, 275.0f, 3475.0f, 1e-4f, 9.9999e-5f, 1e7f,
                               9999999.0f, 9999999.5f, 16777216.0f, 16777217.0f, 123456792.0f,
                               1e9f, 1e10f, 3e38f, 1.0000001f, 0.99999994f,
                               std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity()};
  for (int e = -149; e <= 127; ++e) {
    const float power = std::ldexp(1.0f, e);
    values.insert(values.end(), {power, std::nextafter(power, 0.0f),
                                 std::nextafter(power, std::numeric_limits<float>::infinity())});
  }
  for (int e = -45; e <= 38; ++e) {
    const float power = std::pow(10.0f, static_cast<float>(e));
    if (std::isfinite(power) && power > 0.0f)
      values.insert(values.end(), {power, std::nextafter(power, 0.0f),
                                   std::nextafter(power, std::numeric_limits<float>::infinity())});
  }
  for (std::uint32_t bits = 1; bits < 4096; ++bits)  // the smallest subnormals
    values.push_back(std::bit_cast<float>(bits));
  for (std::uint32_t bits = 0x7F7FFFFF - 4096; bits <= 0x7F7FFFFF; ++bits)  // the largest
    values.push_back(std::bit_cast<float>(bits));
  return values;
}

// Finite floats spread over every exponent, from a fixed seed.
std::vector<float> RandomFloats(int count) {
  std::mt19937 random(20270101);
  std::uniform_int_distribution<std::uint32_t> bits(0, 0x7F7FFFFF);
  std::vector<float> values;
  for (int i = 0; i < count; ++i) {
    const float value = std::bit_cast<float>(bits(random));
    values.push_back(i % 2 == 0 ? value : -value);
  }
  return values;
}

// Floats of the figures this program prints: whole and fractional heights, speeds and
// camera coordinates, each bit pattern in a band round them.
std::vector<float> EveryFloatNear(float centre, std::uint32_t spread) {
  std::vector<float> values;
  const auto bits = std::bit_cast<std::uint32_t>(centre);
  for (std::uint32_t b = bits - spread; b <= bits + spread; ++b) values.push_back(std::bit_cast<float>(b));
  return values;
}

std::vector<float> AllCases() {
  std::vector<float> values = EdgeFloats();
  for (float v : RandomFloats(300000)) values.push_back(v);
  for (float centre : {0.7f, 2.95f, 90.0f, 275.0f, 1250.5f, 3475.0f})
    for (float v : EveryFloatNear(centre, 20000)) values.push_back(v);
  return values;
}

TEST(FloatCharsTest, ShortestTextIsTheLibrarys) {
  int differing = 0;
  for (float value : AllCases()) {
    const std::string exact = Exact(value);
    const std::string library = Library(value);
    if (exact != library && ++differing <= 10)
      ADD_FAILURE() << std::bit_cast<std::uint32_t>(value) << ": " << exact << " vs " << library;
  }
  EXPECT_EQ(differing, 0);
}

TEST(FloatCharsTest, GeneralTextIsTheLibrarysAtEachPrecision) {
  int differing = 0;
  const std::vector<float> values = AllCases();
  for (int precision : {0, 1, 2, 6, 7, 8, 9, 17, 60}) {
    // Seven, the status report's, over every case; the rest over a share of them.
    const std::size_t step = precision == 7 ? 1 : 7;
    for (std::size_t i = 0; i < values.size(); i += step) {
      const std::string exact = Exact(values[i], precision);
      const std::string library = Library(values[i], precision);
      if (exact != library && ++differing <= 10)
        ADD_FAILURE() << std::bit_cast<std::uint32_t>(values[i]) << " at " << precision << ": "
                      << exact << " vs " << library;
    }
  }
  EXPECT_EQ(differing, 0);
}

// Worked by hand: the shortest decimals that read back, and seven-digit roundings.
TEST(FloatCharsTest, WorkedFigures) {
  struct Case {
    float value;
    const char* shortest;
    const char* seven;
  };
  const Case cases[] = {
      {0.1f, "0.1", "0.1"},
      {14.75f / 5.0f, "2.95", "2.95"},
      {15.0f, "15", "15"},
      {-0.0f, "-0", "-0"},
      {1e-5f, "1e-05", "1e-05"},
      // The exponent form is shorter here; %g keeps fixed form from 1e-4 on.
      {0.0001f, "1e-04", "0.0001"},
      {12345678.0f, "12345678", "1.234568e+07"},
      // Whole numbers in fixed form keep all their digits.
      {123456792.0f, "123456792", "1.234568e+08"},
      {120000000.0f, "1.2e+08", "1.2e+08"},
      {1e10f, "1e+10", "1e+10"},
      {std::numeric_limits<float>::max(), "3.4028235e+38", "3.402823e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45", "1.401298e-45"},
      {std::numeric_limits<float>::min(), "1.1754944e-38", "1.175494e-38"},
      // 2^24 + 2 = 16777218: seven digits round half to even at 1.677722.
      {16777218.0f, "16777218", "1.677722e+07"},
      // 0.5 and 2.5 at one digit: halves to even.
      {2.5f, "2.5", "2.5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Exact(c.value), c.shortest) << c.shortest;
    EXPECT_EQ(Exact(c.value, 7), c.seven) << c.seven;
  }
  EXPECT_EQ(Exact(2.5f, 1), "2");
  EXPECT_EQ(Exact(3.5f, 1), "4");
  EXPECT_EQ(Exact(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(Exact(-std::numeric_limits<float>::infinity(), 7), "-inf");
}

TEST(FloatCharsTest, ShortBufferIsRefused) {
  char buffer[4];
  const auto result = ExactFloatToChars(buffer, buffer + sizeof buffer, 3475.25f);
  EXPECT_EQ(result.ec, std::errc::value_too_large);
  EXPECT_EQ(result.ptr, buffer + sizeof buffer);
}

struct Parsed {
  float value;
  std::ptrdiff_t length;
  std::errc ec;
};
Parsed ParseExact(const std::string& text) {
  float value = 42.0f;
  const auto r = ExactFloatFromChars(text.data(), text.data() + text.size(), value);
  return {value, r.ptr - text.data(), r.ec};
}
Parsed ParseLibrary(const std::string& text) {
  float value = 42.0f;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  return {value, r.ptr - text.data(), r.ec};
}
void ExpectSameParse(const std::string& text) {
  const Parsed exact = ParseExact(text);
  const Parsed library = ParseLibrary(text);
  EXPECT_EQ(exact.length, library.length) << '"' << text << '"';
  EXPECT_EQ(exact.ec, library.ec) << '"' << text << '"';
  if (std::isnan(library.value)) {
    EXPECT_TRUE(std::isnan(exact.value)) << '"' << text << '"';
  } else {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(exact.value), std::bit_cast<std::uint32_t>(library.value))
        << '"' << text << '"';
  }
}

TEST(FloatCharsTest, ReadingIsTheLibrarysOnPrintedFloats) {
  const std::vector<float> values = AllCases();
  for (std::size_t i = 0; i < values.size(); i += 5) {
    if (!std::isfinite(values[i])) continue;
    for (int precision : {3, 7, 9}) ExpectSameParse(Library(values[i], precision));
    const float back = ParseExact(Library(values[i])).value;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(values[i]));
  }
}

// Forms and ends of numbers, halfway points, the edges of the range.
TEST(FloatCharsTest, ReadingIsTheLibrarysOnHardTexts) {
  const std::string cases[] = {
      "0", "-0", "00012.5000", ".5", "5.", ".", "-", "", "-.5", "+1", " 1", "1e", "1e+", "1e-2",
      "1E5", "1.5e+3x", "2.5E-3.7", "inf", "-INF", "infinity", "infinit", "nan", "-nan",
      "nan(123)", "nan(12", "nanx", "e5", "0x1p3", "1,5", "3475.25\t", "16777217",
      "16777219", "16777218.999999999999999999999", "0.1000000000000000055511151231257827",
      // Midpoints: 1 + 2^-24 (to even: 1) and 1 + 3 * 2^-24 (to even: up).
      "1.000000059604644775390625", "1.000000178813934326171875",
      "1.0000000596046447753906250000000001", "340282346638528859811704183484516925440",
      "340282356779733661637539395458142568448", "340282356779733661637539395458142568447",
      "3.5e38", "1e39", "1e-45", "1.4e-45", "7.006e-46", "7.0064923216240853546186479164495807e-46",
      "7.0064923216240853546186479164495808e-46", "1e-46", "1e-400", "1e400",
      "0.000000000000000000000000000000000000000000000000000000000000000000000000000000000001e84",
      "123456789012345678901234567890e-20"};
  for (const std::string& text : cases) ExpectSameParse(text);
}
}  // namespace
