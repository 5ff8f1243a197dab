#include "engine/visibility/EyeCell.h"

#include <gtest/gtest.h>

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

}  // namespace
