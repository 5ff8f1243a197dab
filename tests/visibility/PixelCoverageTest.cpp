/*
 * Checks whether a box in space, a rectangle in pixels and a convex polygon in pixels can hold a
 * pixel centre, centres lying at halves such as 0.5 and 1.5. The box is first projected through a
 * view, which also yields the pixel bounds tested here. Near misses within a small margin count as
 * holding a centre.
 */
#include "engine/visibility/PixelCoverage.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "tests/visibility/TinyRooms.h"

namespace {

// From the origin along -Z in the 200 x 200 view: at z = -100 a unit is a pixel, and x, y
// fall on the pixels x + 100, y + 100.
struct BoxCase {
  const char* name;
  Box3 box;
  // True also where coverage cannot be ruled out, as for a box that the near plane cuts.
  bool covers;
};

TEST(PixelCoverageTest, ABoxCoversAPixelOnlyWhereItsPictureHoldsAPixelCentre) {
  const ViewSetup view = tiny::View({0, 0, 0}, {0, 0, -1});
  const BoxCase cases[] = {
      {"over the centre at 100.5, 100.5", {{0.2, 0.2, -100}, {0.6, 0.6, -100}}, true},
      {"between two columns of centres", {{0.2, 0.2, -100}, {0.4, 0.6, -100}}, false},
      {"between two rows of centres", {{0.2, 0.6, -100}, {0.6, 0.9, -100}}, false},
      {"a hair short of a centre: within the margin", {{0.505, 0.2, -100}, {0.6, 0.6, -100}},
       true},
      {"twice as far, half the size on the screen", {{0.4, 0.4, -200}, {1.2, 1.2, -200}}, true},
      {"twice as far, between centres", {{0.6, 0.6, -200}, {0.8, 0.8, -200}}, false},
      {"a box in depth, its near face over a centre", {{0.2, 0.2, -110}, {0.6, 0.6, -100}}, true},
      {"cut by the near plane: no telling", {{0.2, 0.2, -100}, {0.3, 0.3, -0.5}}, true},
  };
  // Depth halves the picture at z = -200: x 0.4 to 1.2 becomes 100.2 to 100.6, which holds 100.5,
  // while 0.6 to 0.8 becomes 100.3 to 100.4, which holds none.
  for (const BoxCase& c : cases) EXPECT_EQ(MayCoverAPixel(c.box, view), c.covers) << c.name;
}

TEST(PixelCoverageTest, TheBoundsAreThePictureInPixels) {
  const ViewSetup view = tiny::View({0, 0, 0}, {0, 0, -1});
  PixelBounds b;
  MayCoverAPixel({{0.2, -3, -100}, {0.6, 5, -100}}, view, &b);
  EXPECT_NEAR(b.x0, 100.2, 1e-9);
  EXPECT_NEAR(b.x1, 100.6, 1e-9);
  EXPECT_NEAR(b.y0, 97, 1e-9);
  EXPECT_NEAR(b.y1, 105, 1e-9);
  // The same bounds are passed again, so the infinities below must replace the finite values of
  // the first call.
  MayCoverAPixel({{0.2, 0.2, -100}, {0.3, 0.3, -0.5}}, view, &b);
  EXPECT_TRUE(std::isinf(b.x0) && b.x0 < 0 && std::isinf(b.x1) && b.x1 > 0);
}

struct BoundsCase {
  const char* name;
  PixelBounds bounds;
  bool holds;
};

TEST(PixelCoverageTest, BoundsHoldACentreWithinAHundredthOfAPixel) {
  const BoundsCase cases[] = {
      {"around the centre 0.5, 0.5", {0.4, 0.6, 0.4, 0.6}, true},
      {"between the centres 0.5 and 1.5", {0.6, 1.4, 0.6, 1.4}, false},
      {"ending 0.005 short of a centre", {0.505, 0.9, 0.4, 0.6}, true},
      {"ending 0.02 short of a centre", {0.52, 1.47, 0.4, 0.6}, false},
      {"empty, from the far side", {2.6, 2.4, 0.4, 0.6}, false},
  };
  // Starting at 0.505 is within 0.01 of the centre at 0.5, but 0.52 is not, and 1.47 stays 0.03
  // short of 1.5. The last case has its low end above its high end, so 2.5 between them does not
  // count.
  for (const BoundsCase& c : cases) EXPECT_EQ(HoldsAPixelCentre(c.bounds), c.holds) << c.name;
}

struct PolygonCase {
  const char* name;
  std::vector<std::array<double, 2>> corners;
  bool holds;
};

TEST(PixelCoverageTest, APolygonHoldsACentreOnlyInsideItsEdgesEitherWayRound) {
  const PolygonCase cases[] = {
      {"a large triangle", {{0, 0}, {10, 0}, {0, 10}}, true},
      {"the centre on its long edge", {{0, 0}, {1, 0}, {0, 1}}, true},
      {"the centre in its bounds, beyond its long edge", {{0, 0}, {0.9, 0}, {0, 0.9}}, false},
      {"a thin sliver between rows", {{0, 0.6}, {9, 0.7}, {9, 1.3}}, false},
      {"a quad round 2.5, 3.5", {{2.2, 3.2}, {2.8, 3.1}, {2.9, 3.9}, {2.1, 3.8}}, true},
  };
  for (const PolygonCase& c : cases) {
    // The centre 0.5, 0.5 has x + y = 1: on the long edge of the unit triangle, but beyond the
    // edge x + y = 0.9, although the bounds of that smaller triangle hold it.
    EXPECT_EQ(ConvexHoldsAPixelCentre(c.corners.data(), int(c.corners.size())), c.holds) << c.name;
    // Reversing the corners flips the side of each edge that is inside, so a test for one winding
    // alone would fail here.
    std::vector<std::array<double, 2>> reversed(c.corners.rbegin(), c.corners.rend());
    EXPECT_EQ(ConvexHoldsAPixelCentre(reversed.data(), int(reversed.size())), c.holds)
        << c.name << ", the other way round";
  }
}

}  // namespace
