#include "app/qt/WindowPlacement.h"

#include <climits>
#include <cmath>

#include <gtest/gtest.h>

namespace {

struct PlacementCase {
  const char* name;
  QRect area;    // the screen's available area
  QSize frame;   // the window with its frame
  QPoint expected;
};

const PlacementCase kCases[] = {
    // 696 x 528 centred on 1280 x 1024, to within the odd pixel.
    {"FitsAndIsCentred", QRect(0, 0, 1280, 1024), QSize(696, 528), QPoint(292, 248)},
    {"OddRoomRoundsTowardsTheTopLeft", QRect(0, 0, 1281, 1025), QSize(696, 528), QPoint(292, 248)},
    // A panel along the top and the left leaves the area offset.
    {"CentredInAnOffsetArea", QRect(40, 30, 1240, 994), QSize(696, 528), QPoint(312, 263)},
    // Scale 2 on 1280 x 1024: the area is 640 x 512 in the window's units.
    {"LargerThanTheAreaStartsAtItsTopLeft", QRect(0, 0, 640, 512), QSize(696, 528), QPoint(0, 0)},
    {"LargerThanAnOffsetArea", QRect(40, 30, 600, 482), QSize(696, 528), QPoint(40, 30)},
    {"WiderOnlyIsCentredDown", QRect(0, 0, 640, 1024), QSize(696, 528), QPoint(0, 248)},
    {"TallerOnlyIsCentredAcross", QRect(0, 0, 1280, 512), QSize(696, 528), QPoint(292, 0)},
    {"ExactlyTheAreaFillsIt", QRect(0, 0, 696, 528), QSize(696, 528), QPoint(0, 0)},
    // A screen on the left of the primary one has negative coordinates.
    {"ScreenAtNegativeCoordinates", QRect(-1280, 0, 1280, 1024), QSize(696, 528), QPoint(-988, 248)},
    // What a screen reports at a scale factor of 0: edges whose width overflows int.
    {"NonsensicalAreaDoesNotOverflow", QRect(QPoint(0, 0), QPoint(INT_MAX, INT_MAX)),
     QSize(696, 528), QPoint(1073741476, 1073741560)},
    {"EmptyAreaPutsItAtTheAreasCorner", QRect(10, 20, 0, 0), QSize(696, 528), QPoint(10, 20)},
};

class WindowPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacementTest, TitleBarLiesOnTheArea) {
  const PlacementCase& c = GetParam();
  const QPoint at = CentredFramePosition(c.area, c.frame);
  EXPECT_EQ(at, c.expected) << at.x() << ", " << at.y();
  EXPECT_GE(at.x(), c.area.left());
  EXPECT_GE(at.y(), c.area.top());
}

INSTANTIATE_TEST_SUITE_P(Areas, WindowPlacementTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowSize, WorkedFromTheEdgesWithoutOverflow) {
  EXPECT_EQ(SizeOf(QRect(10, 20, 696, 528)), QSize(696, 528));
  EXPECT_EQ(SizeOf(QRect(0, 0, 1, 1)), QSize(1, 1));
  EXPECT_TRUE(SizeOf(QRect(0, 0, 0, 0)).isEmpty());
  EXPECT_TRUE(SizeOf(QRect(QPoint(0, 0), QPoint(INT_MAX, INT_MAX))).isEmpty());
  EXPECT_TRUE(SizeOf(QRect(QPoint(INT_MIN, 0), QPoint(INT_MAX, 10))).isEmpty());
  EXPECT_TRUE(SizeOf(QRect(QPoint(100, 100), QPoint(-60, -60))).isEmpty());
}

TEST(WindowSize, DevicePixelsOnlyWhereAWindowCanHaveThem) {
  EXPECT_EQ(DevicePixelsOf(QRect(0, 0, 696, 528), 1.0), QSize(696, 528));
  EXPECT_EQ(DevicePixelsOf(QRect(0, 0, 696, 528), 2.0), QSize(1392, 1056));
  EXPECT_EQ(DevicePixelsOf(QRect(0, 0, 696, 528), 1.25), QSize(870, 660));
  EXPECT_TRUE(DevicePixelsOf(QRect(0, 0, 696, 528), 0.0).isEmpty());
  EXPECT_TRUE(DevicePixelsOf(QRect(0, 0, 696, 528), -1.0).isEmpty());
  EXPECT_TRUE(DevicePixelsOf(QRect(0, 0, 696, 528), std::nan("")).isEmpty());
  EXPECT_TRUE(DevicePixelsOf(QRect(0, 0, 32768, 10), 1.0).isEmpty());
  EXPECT_TRUE(DevicePixelsOf(QRect(0, 0, 20000, 10), 2.0).isEmpty());
  EXPECT_TRUE(DevicePixelsOf(QRect(QPoint(0, 0), QPoint(INT_MAX, INT_MAX)), 1.0).isEmpty());
}

}  // namespace
