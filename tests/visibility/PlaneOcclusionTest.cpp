#include "engine/visibility/PlaneOcclusion.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/visibility/TinyRooms.h"

namespace {

using tiny::Wall;

struct ShadowCase {
  const char* name;
  Box3 box;
  int axis;
  double coord;
  std::array<double, 3> eye;
  Rect2 shadow;
};

// The shadow is the near and the far face, scaled towards the eye onto the plane: a face at
// twice the plane's distance by a half, at three times by a third.
TEST(PlaneOcclusionTest, ABoxsShadowIsWhereSightLinesToItCrossThePlane) {
  const double third = 1.0 / 3.0;
  const ShadowCase cases[] = {
      {"straight ahead across Z", {{-1, -1, -30}, {1, 1, -20}}, 2, -10, {0, 0, 0},
       {-0.5, 0.5, -0.5, 0.5}},
      {"the eye off to the side", {{-1, -1, -30}, {1, 1, -20}}, 2, -10, {2, 0, 0},
       {0.5, 2 - third, -0.5, 0.5}},
      {"across X, in y and z", {{20, 0, -1}, {30, 2, 1}}, 0, 10, {0, 0, 0},
       {0, 1, -0.5, 0.5}},
  };
  for (const ShadowCase& c : cases) {
    const Rect2 s = Shadow(c.box, c.axis, c.coord, c.eye);
    EXPECT_NEAR(s.u0, c.shadow.u0, 1e-12) << c.name;
    EXPECT_NEAR(s.u1, c.shadow.u1, 1e-12) << c.name;
    EXPECT_NEAR(s.v0, c.shadow.v0, 1e-12) << c.name;
    EXPECT_NEAR(s.v1, c.shadow.v1, 1e-12) << c.name;
  }
}

// Seen from z = 20, looking along -Z: the near plane at z = 19, its corners within 1.75 of the
// eye.
TEST(PlaneOcclusionTest, ThePlanesTheNearPlaneMayReach) {
  const ViewSetup view = tiny::View({0, 5, 20}, {0, 0, -1});
  EXPECT_TRUE(NearEye(2, 19, view));
  EXPECT_TRUE(NearEye(0, 1, view));
  EXPECT_FALSE(NearEye(2, 18, view));
  EXPECT_FALSE(NearEye(2, 10, view));
  EXPECT_TRUE(BeyondNear({-1, 1, 4, 6}, 2, 10, view));
  EXPECT_FALSE(BeyondNear({-1, 1, 4, 6}, 2, 19.5, view));
  EXPECT_FALSE(BeyondNear({-1, 1, 4, 6}, 2, 25, view));
}

struct HiddenCase {
  const char* name;
  Box3 box;
  bool hidden;
};

// A wall across z = 0 from x -50 to 50 and y 0 to 40, with a doorway from x -5 to 5 below 10,
// seen from z = 20 at a height of 5: a box behind it crosses z = 0 at 0.4 of its way from the
// eye when it stands at z = -30.
class PlaneOcclusionFixture : public ::testing::Test {
 protected:
  static std::vector<PanelRecord> Walls() {
    return {Wall(-50, 0, -5, 0, 0, 40), Wall(5, 0, 50, 0, 0, 40), Wall(-5, 0, 5, 0, 10, 30)};
  }
  static bool Hidden(const tiny::Scene& scene, const Box3& box, bool stillPlanes) {
    FrameScratch scratch;
    const ViewSetup view = tiny::View({0, 5, 20}, {0, 0, -1});
    const PlaneOcclusion occlusion(scene.still, scene.movingPlanes, view, scratch);
    return occlusion.Hidden(box, 0, 0, false, stillPlanes);
  }
  static inline const HiddenCase kCases[] = {
      {"behind the wall", {{20, 0, -32}, {22, 10, -30}}, true},
      {"behind the doorway", {{-1, 2, -32}, {1, 6, -30}}, false},
      {"past the wall's end: crossing at x 60", {{150, 0, -32}, {154, 10, -30}}, false},
      {"tall, seen over the wall: crossing at y 43", {{20, 0, -32}, {22, 100, -30}}, false},
      {"before the wall", {{20, 0, 10}, {22, 10, 12}}, false},
  };
};

TEST_F(PlaneOcclusionFixture, AStillPlaneHidesWhatLiesWhollyInItsShadow) {
  const tiny::Scene scene(Walls());
  for (const HiddenCase& c : kCases) {
    EXPECT_EQ(Hidden(scene, c.box, true), c.hidden) << c.name;
    EXPECT_FALSE(Hidden(scene, c.box, false)) << c.name << ", the still planes left out";
  }
}

TEST_F(PlaneOcclusionFixture, AMovingGroupsPlanesHideWithoutTheStillOnes) {
  const tiny::Scene scene(Walls(), /*moving=*/true);
  ASSERT_EQ(scene.still.Count(), 0u);
  for (const HiddenCase& c : kCases) EXPECT_EQ(Hidden(scene, c.box, false), c.hidden) << c.name;
}

}  // namespace
