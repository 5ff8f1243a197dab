#include "engine/visibility/EyeCell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "tests/visibility/TinyRooms.h"

namespace {

// Two rooms side by side, x 0 to 10 and 10 to 20, with a door in the wall between them from
// z 4 to 6 and up to 8; the eye in the middle of the first.
class EyeCellFixture : public ::testing::Test {
 protected:
  EyeCellFixture() : scene_(tiny::RoomsInARow({{4, 6}}).panels) {}
  bool Build(const Vector3& eye, const Vector3& forward = {1, 0, 0}) {
    return cell_.Build(tiny::View(eye, forward), scene_.still, scene_.movingPlanes, false,
                       scratch_);
  }

  tiny::Scene scene_;
  FrameScratch scratch_;
  EyeCell cell_;
};

TEST_F(EyeCellFixture, ACellNeedsAPlaneOnEverySideOfTheEye) {
  struct Case {
    const char* name;
    Vector3 eye;
    bool built;
  };
  const Case cases[] = {
      {"in the first room", {5, 5, 5}, true},
      {"in the second room", {15, 5, 5}, true},
      {"before the end wall", {-5, 5, 5}, false},
      {"above the ceiling", {5, 12, 5}, false},
      {"beside the rooms", {5, 5, 15}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Build(c.eye), c.built) << c.name;
}

TEST_F(EyeCellFixture, ABoxOutsideTheCellIsHiddenWhenNoSightLineThroughTheDoorMeetsIt) {
  ASSERT_TRUE(Build({5, 5, 5}));
  struct Case {
    const char* name;
    Box3 box;
    bool hidden;
  };
  const Case cases[] = {
      {"straight through the door", {{15, 4, 4.5}, {16, 6, 5.5}}, false},
      // Its nearest corner's sight line crosses x = 10 at z 6.38, past the door.
      {"in the far corner", {{19, 4, 9}, {19.5, 6, 9.5}}, true},
      // Crossing x = 10 at a height of 8.27 or more, over the door.
      {"under the ceiling beside the door", {{12, 9.9, 4.5}, {12.5, 9.95, 5.5}}, true},
      // The cell knows only its own faces: the second room's far wall does not hide this.
      {"outside, in line with the door", {{30, 4, 4.5}, {31, 6, 5.5}}, false},
      {"inside the cell", {{7, 4, 4}, {8, 6, 6}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(cell_.Hides(c.box, false), c.hidden) << c.name;
}

TEST_F(EyeCellFixture, APanelOutsideTheCellIsCutToTheSightLinesThroughTheDoor) {
  const Vector3 eye = {5, 5, 5};
  ASSERT_TRUE(Build(eye));
  const ViewSetup view = tiny::View(eye, {1, 0, 0});
  // The second room's end wall at x = 20, three times as far from the eye as the door: the
  // door's z 4 to 6 spreads to 2 to 8 there, its height 0 to 8 to -10 to 14, more than the
  // wall's 0 to 10. A pixel there is 0.15 wide.
  const Box3 wall = {{20, 0, 0}, {20, 10, 10}};
  PanelPart part = WholePart(wall);
  ASSERT_TRUE(cell_.CutToOpenings(wall, view, part));
  EXPECT_EQ(part.axis, 0);
  EXPECT_EQ(part.coord, 20);
  EXPECT_EQ(part.panelArea, 100);
  const auto [y0, y1, z0, z1] = tiny::BoundsOf(part);
  EXPECT_EQ(y0, 0);
  EXPECT_EQ(y1, 10);
  EXPECT_LE(z0, 2);
  EXPECT_GE(z0, 2 - 0.3);
  EXPECT_GE(z1, 8);
  EXPECT_LE(z1, 8 + 0.3);
}

TEST_F(EyeCellFixture, APanelNoSightLineThroughTheDoorReachesIsLeftOutAndOneInTheCellStays) {
  const Vector3 eye = {5, 5, 5};
  ASSERT_TRUE(Build(eye));
  const ViewSetup view = tiny::View(eye, {1, 0, 0});
  // The end wall's strip z 9 to 10: the sight lines through the door reach z 8.15 at most.
  const Box3 strip = {{20, 0, 9}, {20, 10, 10}};
  PanelPart part = WholePart(strip);
  EXPECT_FALSE(cell_.CutToOpenings(strip, view, part));
  // The first room's floor lies on the cell's face: nothing about the door bounds it.
  const Box3 floor = {{0, 0, 0}, {10, 0, 10}};
  PanelPart own = WholePart(floor);
  ASSERT_TRUE(cell_.CutToOpenings(floor, view, own));
  EXPECT_EQ(tiny::BoundsOf(own), (std::array<double, 4>{0, 10, 0, 10}));
}

}  // namespace
