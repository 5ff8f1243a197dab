#include <gtest/gtest.h>

#include "engine/draw/PanelStacks.h"

namespace {

PanelRecord Wall(float altitude, float height = 25, float tileV = 2, std::int32_t texture = 1,
                 float x2 = 20) {
  PanelRecord p;
  p.kind = PanelRecord::Kind::Wall;
  p.textureId = texture;
  p.x1 = 0;
  p.z1 = 5;
  p.x2 = x2;
  p.z2 = 5;
  p.height = height;
  p.altitude = altitude;
  p.tileU = 1;
  p.tileV = tileV;
  return p;
}

// Which wall each continues, given in any order; only walls that would look the
// same drawn as one are linked.
TEST(PanelStacks, LinksOnlyWallsThatContinueEachOtherSeamlessly) {
  PanelRecord floor = Wall(50);
  floor.kind = PanelRecord::Kind::Floor;
  const std::vector<PanelRecord> panels = {
      Wall(25),                 // 0: on 1
      Wall(0),                  // 1: the foot of the stack
      Wall(50),                 // 2: on 0
      Wall(75, 25, 2, 2),       // 3: another texture
      Wall(100, 25, 2),         // 4: a gap under it (75..100 is texture 2)
      Wall(125, 25, 1.5f),      // 5: a fractional tiling
      Wall(150, 25, 1.5f),      // 6: on 5, but the picture would shift
      Wall(125, 25, 2, 1, 10),  // 7: narrower than 4, under which it stands
      floor,                    // 8: a floor at the stack's top
      Wall(200, 10, 2),
      Wall(210, 25, 2),  // 9, 10: touching, but the texture is denser on 9
      Wall(300, 25, 2, 1, -0.0f),
      Wall(325, 25, 2, 1, 0.0f),  // 11, 12: -0 and 0 are one place: one zero-wide wall
  };
  const PanelStacks stacks(panels);
  const std::vector<std::pair<int, int>> expected = {// {below, above}
                                                     {1, 2},   {-1, 0},  {0, -1},  {-1, -1},
                                                     {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1},
                                                     {-1, -1}, {-1, -1}, {-1, -1}, {-1, 12},
                                                     {11, -1}};
  for (std::size_t i = 0; i < panels.size(); ++i) {
    EXPECT_EQ(stacks.Below(i), expected[i].first) << "panel " << i;
    EXPECT_EQ(stacks.Above(i), expected[i].second) << "panel " << i;
  }
}

TEST(PanelStacks, TwoWallsInOnePlaceLinkOnceSoNoneIsDrawnTwiceOrLost) {
  const std::vector<PanelRecord> panels = {Wall(0), Wall(25), Wall(25)};
  const PanelStacks stacks(panels);
  EXPECT_EQ(stacks.Above(0), 1);
  EXPECT_EQ(stacks.Below(1), 0);
  EXPECT_EQ(stacks.Below(2), -1);
}

// The joined quad has the outline of the run and the texture's repeats of all
// its walls, so each storey's part of it shows what that storey's wall showed.
TEST(PanelStacks, JoinedWallSpansTheRunWithEveryRepeat) {
  const PanelRecord first = Wall(100), last = Wall(150);
  const auto joined = StackTriangles(first, last, 3);
  const auto single = PanelTriangles(first);
  for (std::size_t k = 0; k < joined.size(); ++k) {
    EXPECT_EQ(joined[k].x, single[k].x);
    EXPECT_EQ(joined[k].z, single[k].z);
    EXPECT_EQ(joined[k].u, single[k].u);
    const bool top = single[k].v != 0;
    EXPECT_EQ(joined[k].y, top ? 175.0f : 100.0f);
    EXPECT_EQ(joined[k].v, top ? 6.0f : 0.0f);
  }
}

}  // namespace
