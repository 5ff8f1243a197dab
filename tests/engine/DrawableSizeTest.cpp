// The view's drawable in device pixels, and whether the driver can draw it.
#include "engine/gl/DrawableSize.h"

#include <cmath>
#include <limits>

#include <QtGui/qopengl.h>
#include <gtest/gtest.h>

#include "engine/gl/GlErrorText.h"

namespace {

// Fixed limits make the results independent of the graphics driver at hand. They are inclusive:
// 16384 is drawn, 16385 is not.
constexpr DrawableLimits kLimits{16384, 16384};

// One window and what must come of it: expected is the converted size, and drawn tells whether
// that size passes kLimits. The two are separate because an oversized view keeps its true size,
// for instance 16385 x 200, and is merely not drawn.
struct SizeCase {
  const char* name;
  long long width, height;  // the window, in its own units
  double ratio;             // device pixels per unit
  DrawableSize expected;
  bool drawn;
};

// Each side is converted by itself as units times ratio, so 8193 at ratio 2 becomes 16386 and
// exceeds the limit though the window does not. A side whose product is negative, not a number or
// too large for int becomes 0, which is why doubling the largest int gives 0 while the height
// beside it is still 1056.
const SizeCase kSizes[] = {
    {"TheUsualView", 696, 528, 1.0, {696, 528}, true},
    {"OnePixel", 1, 1, 1.0, {1, 1}, true},
    {"ScaleTwo", 696, 528, 2.0, {1392, 1056}, true},
    {"FractionalScaleRoundsToNearest", 696, 528, 1.25, {870, 660}, true},
    {"DriverMaximum", 16384, 16384, 1.0, {16384, 16384}, true},
    {"DriverMaximumPlusOneAcross", 16385, 200, 1.0, {16385, 200}, false},
    {"DriverMaximumPlusOneDown", 200, 16385, 1.0, {200, 16385}, false},
    {"MaximumReachedThroughTheScale", 8193, 100, 2.0, {16386, 200}, false},
    {"Huge", 24000, 24000, 1.0, {24000, 24000}, false},
    {"LargestXWindow", 32767, 32767, 1.0, {32767, 32767}, false},
    {"ZeroWide", 0, 528, 1.0, {0, 528}, false},
    {"ScaleZero", 696, 528, 0.0, {0, 0}, false},
    {"NegativeScale", 696, 528, -1.0, {0, 0}, false},
    {"NegativeSize", -160, -160, 1.0, {0, 0}, false},
    {"ScaleNotANumber", 696, 528, std::nan(""), {0, 0}, false},
    {"ProductBeyondInt", std::numeric_limits<int>::max(), 528, 2.0, {0, 1056}, false},
    {"InfiniteScale", 696, 528, std::numeric_limits<double>::infinity(), {0, 0}, false},
};

class DrawableSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DrawableSizeTest, DrawnOnlyWithPixelsAndWithinTheLimits) {
  const SizeCase& c = GetParam();
  const DrawableSize size = DrawableSizeOf(c.width, c.height, c.ratio);
  EXPECT_EQ(size.width, c.expected.width);
  EXPECT_EQ(size.height, c.expected.height);
  EXPECT_EQ(CanDraw(size, kLimits), c.drawn);
}

// The row's name becomes part of the test's name, so it must be unique within the table and hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(Sizes, DrawableSizeTest, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawableSizeText, SaysWhyAViewIsNotDrawn) {
  EXPECT_EQ(SizeText({24000, 24000}), "24000 x 24000");
  EXPECT_EQ(WhyNotDrawn({0, 528}, kLimits), "it has no pixels");
  // One side over the limit is enough; the 200 would fit.
  EXPECT_EQ(WhyNotDrawn({24000, 200}, kLimits), "OpenGL draws at most 16384 x 16384");
}

// Before the limits are known nothing can be drawn.
TEST(DrawableSizeText, NoLimitsNoDrawing) { EXPECT_FALSE(CanDraw({696, 528}, DrawableLimits{})); }

struct ErrorCase {
  const char* name;
  unsigned int code;
  const char* words;
};

// A code that has no words of its own is printed as a decimal number, so 0x1234 comes out as 4660.
const ErrorCase kErrors[] = {
    {"OutOfMemory", GL_OUT_OF_MEMORY, "out of memory"},
    {"InvalidValue", GL_INVALID_VALUE, "a value out of range (GL_INVALID_VALUE)"},
    {"InvalidEnum", GL_INVALID_ENUM, "an invalid enumerated value (GL_INVALID_ENUM)"},
    {"InvalidOperation", GL_INVALID_OPERATION,
     "an operation not allowed in this state (GL_INVALID_OPERATION)"},
    {"InvalidFramebufferOperation", GL_INVALID_FRAMEBUFFER_OPERATION,
     "a framebuffer that cannot be drawn into (GL_INVALID_FRAMEBUFFER_OPERATION)"},
    {"UnknownCodeKeepsItsNumber", 0x1234, "OpenGL error 4660"},
};

class GlErrorTextTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(GlErrorTextTest, NamesTheErrorInWords) {
  EXPECT_EQ(GlErrorText(GetParam().code), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Errors, GlErrorTextTest, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
