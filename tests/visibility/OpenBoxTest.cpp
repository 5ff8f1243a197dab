#include "engine/visibility/OpenBox.h"

#include <gtest/gtest.h>

namespace {

PanelRecord Wall(float x1, float z1, float x2, float z2, float base, float height) {
  return {PanelRecord::Kind::Wall, 1, x1, z1, x2, z2, height, base, 1, 1};
}
PanelRecord Floor(float x1, float z1, float x2, float z2, float altitude) {
  return {PanelRecord::Kind::Floor, 1, x1, z1, x2, z2, 0, altitude, 1, 1};
}

// A car open on its +X side at x = 0, from z -7 to 7 and y 0.1 to 19.5, its back wall at
// x = -20; what lies beyond it is tested as flat boxes, seen from 10 before its open side, in
// a view of 200 x 200 pixels, 90 degrees wide: a pixel is a hundredth of the depth.
class OpenBoxFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    car_ = {Floor(-20, -7, 0, 7, 0.1f), Floor(-20, -7, 0, 7, 19.5f),
            Wall(-20, -7, 0, -7, 0.1f, 19.5f), Wall(-20, 7, 0, 7, 0.1f, 19.5f),
            Wall(-20, -7, -20, 7, 0.1f, 19.5f)};
  }

  bool Built(const Vector3& eye, const Vector3& forward = {-1, 0, 0}) {
    const std::vector<PanelGroup> groups = {{&car_, {0, 0, 0}}};
    moving_.Build(groups, {true});
    return box_.Build(moving_, MakeViewSetup(eye, forward, {0, 1, 0}, 90, 1.0, 1.0, 1000, 200, 200));
  }
  // The strips left of the flat box, or -1 where it may show.
  int Hide(const Box3& flat) {
    const PanelPart whole = WholePart(flat);
    return box_.Hide(whole.axis, whole.coord, whole.points.data(), whole.count, strips_);
  }

  std::vector<PanelRecord> car_;
  MovingPlanes moving_;
  OpenBox box_;
  std::array<PanelPart, 4> strips_;
};

struct RegionCase {
  const char* name;
  Box3 region;
  int strips;  // -1: may show
};

TEST_F(OpenBoxFixture, HidesWhatOnlyTheOpenSideShowsAndLiesBeyondTheClosedSides) {
  // At x = -30 the sight lines through the open side spread over z -28 to 28 and y -29.6 to
  // 48, four times the open side; a pixel there is 0.4.
  const RegionCase cases[] = {
      {"straight behind the car", {{-30, 5, -10}, {-30, 15, 10}}, 0},
      {"behind the car's side wall", {{-30, 5, 10}, {-30, 15, 18}}, 0},
      {"reaching the sight lines along an edge", {{-30, 5, 20}, {-30, 15, 28}}, 1},
      {"seen past the open side's edge", {{-30, 5, 20}, {-30, 15, 40}}, -1},
      {"tall, seen below the car's floor", {{-30, -50, -10}, {-30, 75, 10}}, -1},
      {"a floor under the car's floor", {{-20, -1, -5}, {-5, -1, 5}}, 0},
      {"inside the car", {{-10, 5, -2}, {-10, 8, 2}}, -1},
      {"before the open side", {{5, 5, -2}, {5, 8, 2}}, -1},
      {"in the open side's plane", {{0, 5, -2}, {0, 8, 2}}, -1},
  };
  ASSERT_TRUE(Built({10, 10, 0}));
  for (const RegionCase& c : cases) EXPECT_EQ(Hide(c.region), c.strips) << c.name;
}

TEST_F(OpenBoxFixture, KeepsTheStripsThatSightLinesAlongTheEdgesReach) {
  ASSERT_TRUE(Built({10, 10, 0}));
  ASSERT_EQ(Hide({{-30, 5, 20}, {-30, 15, 28}}), 1);
  // Two pixels either side of the sight lines along the edge at z = 7, which reach z = 28.
  const PanelPart& strip = strips_[0];
  EXPECT_EQ(strip.axis, 0);
  EXPECT_EQ(strip.coord, -30);
  for (int i = 0; i < strip.count; ++i) {
    EXPECT_GE(strip.points[std::size_t(i)][1], 28 - 2 * 0.4 - 0.01);
    EXPECT_NEAR(strip.points[std::size_t(i)][0], 10, 5.01);
  }
  // A region around the whole open side keeps a strip along each of its four edges.
  EXPECT_EQ(Hide({{-30, -29.6, -28}, {-30, 48, 28}}), 4);
}

TEST_F(OpenBoxFixture, NeedsTheEyeBeforeTheOpenSideAndFiveClosedSides) {
  EXPECT_TRUE(Built({10, 10, 0}));
  EXPECT_FALSE(Built({-10, 10, 0})) << "riding in the car";
  EXPECT_FALSE(Built({-25, 10, 0})) << "behind the car";
  EXPECT_FALSE(Built({0.5, 10, 0})) << "closer to the open side than the near plane";
  car_[3] = Wall(-20, 7, 0, 7, 0.1f, 10);  // a side wall half as high as the car
  EXPECT_FALSE(Built({10, 10, 0}));
  car_[3] = Wall(-20, 7, 0, 7, 0.1f, 19.5f);
  car_.erase(car_.begin() + 1);  // no ceiling: open on two sides
  EXPECT_FALSE(Built({10, 10, 0}));
}

}  // namespace
