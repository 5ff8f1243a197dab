// The sight-line check of a frame's hits, on walls whose pictures are worked out by hand: a
// view of 40 x 30 pixels with a 90 degree field of view upwards, so that a pixel is 1/15 of the
// view depth across and, 15 units ahead, a unit square; pixel centres there lie at half units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/visibility/PanelClipping.h"
#include "tests/support/sight_lines/ScreenPolygon.h"
#include "tests/support/sight_lines/SightLines.h"

namespace {

constexpr int kWidth = 40, kHeight = 30;

ViewSetup ViewAlong(const Vector3& forward) {
  return MakeViewSetup({0, 0, 0}, forward, {0, 1, 0}, 90.0, double(kWidth) / kHeight, 1.0, 100.0,
                       kWidth, kHeight);
}

// A wall across Z at z, from x0 to x1 and y0 to y1.
PanelRecord WallAcrossZ(float z, float x0, float x1, float y0, float y1) {
  PanelRecord p;
  p.kind = PanelRecord::Kind::Wall;
  p.textureId = 1;
  p.x1 = x0;
  p.x2 = x1;
  p.z1 = p.z2 = z;
  p.altitude = y0;
  p.height = y1 - y0;
  return p;
}

// A part of a wall across Z, in world coordinates: its X and Y corners.
PanelPart PartAcrossZ(float z, double x0, double x1, double y0, double y1) {
  PanelPart part;
  part.axis = 2;
  part.coord = z;
  part.count = 4;
  part.points = {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
  return part;
}

struct Case {
  const char* name;
  Vector3 forward;
  std::vector<PanelRecord> panels;
  std::vector<PanelHit> hits;
  std::vector<PanelPart> clips;
  int missing, missingPanels, edge, shown;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// 15 units ahead: 6 x 4 pixel centres, at x = -2.5 ... 2.5 and y = -1.5 ... 1.5.
const PanelRecord kFar = WallAcrossZ(-15, -3, 3, -2, 2);

std::vector<Case> Cases() {
  PanelRecord across = kFar;  // the same wall, across X ahead of an eye looking along -X
  across.x1 = across.x2 = -15;
  across.z1 = -3;
  across.z2 = 3;
  PanelPart acrossRight;  // its half with z from -3 to 0: on the right of the view
  acrossRight.axis = 0;
  acrossRight.coord = -15;
  acrossRight.count = 4;
  acrossRight.points = {{{-2, -3}, {2, -3}, {2, 0}, {-2, 0}}};
  return {
      {"kept_whole", {0, 0, -1}, {kFar}, {{0, 0, 15}}, {}, 0, 0, 0, 24},
      {"left_out", {0, 0, -1}, {kFar}, {}, {}, 24, 1, 0, 0},
      // Its left half kept: the three columns right of x = 0 are lost.
      {"cut_to_the_left_half", {0, 0, -1}, {kFar}, {{0, 0, 15, 0}},
       {PartAcrossZ(-15, -3, 0, -2, 2)}, 12, 1, 0, 12},
      // 7.5 ahead a pixel is half a unit: a wall there from x -0.5 to 0.5, y -1 to 1, hides
      // the far wall's two middle columns.
      {"partly_behind_a_nearer_wall", {0, 0, -1}, {kFar, WallAcrossZ(-7.5f, -0.5f, 0.5f, -1, 1)},
       {{0, 1, 7.5}}, {}, 16, 1, 0, 8},
      // Half a unit ahead, before the near plane: it hides nothing.
      {"before_the_near_plane", {0, 0, -1}, {kFar, WallAcrossZ(-0.5f, -5, 5, -5, 5)},
       {{0, 0, 15}}, {}, 0, 0, 0, 24},
      // Two walls in one plane: either may show.
      {"tied_in_one_plane", {0, 0, -1}, {kFar, kFar}, {{0, 1, 15}}, {}, 0, 0, 0, 24},
      // Its right edge runs through the centres of a column: those are edges, not failures.
      {"an_edge_through_centres", {0, 0, -1}, {WallAcrossZ(-15, -3, 0.5f, -2, 2)}, {}, {}, 12, 1,
       4, 0},
      // A part whose edge runs through centres keeps them; one that passes a thousandth of a
      // pixel short of them leaves them as edges, and one a tenth short loses them.
      {"a_part_edge_through_centres", {0, 0, -1}, {kFar}, {{0, 0, 15, 0}},
       {PartAcrossZ(-15, -3, 0.5, -2, 2)}, 8, 1, 0, 16},
      {"a_part_edge_a_hair_short", {0, 0, -1}, {kFar}, {{0, 0, 15, 0}},
       {PartAcrossZ(-15, -3, 0.499, -2, 2)}, 8, 1, 4, 12},
      {"a_part_edge_a_tenth_short", {0, 0, -1}, {kFar}, {{0, 0, 15, 0}},
       {PartAcrossZ(-15, -3, 0.4, -2, 2)}, 12, 1, 0, 12},
      // Across X, looking along -X: -Z is to the right.
      {"across_x_its_right_half_kept", {-1, 0, 0}, {across}, {{0, 0, 15, 0}}, {acrossRight}, 12, 1,
       0, 12},
  };
}

class SightLinesTable : public ::testing::TestWithParam<Case> {};

TEST_P(SightLinesTable, CountsWhatTheHitsLeaveOut) {
  const Case& c = GetParam();
  const std::vector<PanelGroup> groups = {{&c.panels, {0, 0, 0}}};
  const SightLineReport r = CheckSightLines(groups, ViewAlong(c.forward), c.hits, c.clips);
  EXPECT_EQ(r.missing, c.missing);
  EXPECT_EQ(r.missingPanels, c.missingPanels);
  EXPECT_EQ(r.edge, c.edge);
  int shown = 0, sky = 0;
  for (const SightLine s : r.status) {
    shown += s == SightLine::Shown;
    sky += s == SightLine::Sky;
  }
  EXPECT_EQ(shown, c.shown);
  EXPECT_EQ(sky, kWidth * kHeight - c.missing - c.edge - c.shown);
}

INSTANTIATE_TEST_SUITE_P(Walls, SightLinesTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The far wall's pixels, one by one: the columns 17 to 22 of the rows 13 to 16.
TEST(SightLines, FindsTheFirstPanelAtEachPixel) {
  const std::vector<PanelRecord> panels = {kFar, WallAcrossZ(-7.5f, -0.5f, 0.5f, -1, 1)};
  const SightLineReport r = CheckSightLines({{&panels, {0, 0, 0}}}, ViewAlong({0, 0, -1}), {}, {});
  for (int row = 0; row < kHeight; ++row)
    for (int column = 0; column < kWidth; ++column) {
      const bool far = column >= 17 && column <= 22 && row >= 13 && row <= 16;
      const bool near = far && (column == 19 || column == 20);
      EXPECT_EQ(r.nearest[std::size_t(row * kWidth + column)], near ? 1 : far ? 0 : -1)
          << "column " << column << " row " << row;
    }
  ASSERT_EQ(r.missingList.size(), 2u);
  EXPECT_EQ(r.missingList[0], (std::pair<std::int32_t, std::int32_t>{0, 0}));
  EXPECT_EQ(r.missingList[1], (std::pair<std::int32_t, std::int32_t>{0, 1}));
}

// A group stands where its position puts it: the wall moved 1.25 units right of where its
// panel says shifts its picture by 1.25 pixels, and the hit applies to the moved wall.
TEST(SightLines, GroupsStandAtTheirPositions) {
  const std::vector<PanelRecord> panels = {kFar};
  const SightLineReport r =
      CheckSightLines({{&panels, {1.25, 0, 0}}}, ViewAlong({0, 0, -1}), {}, {});
  EXPECT_EQ(r.missing, 24);
  for (int row = 13; row <= 16; ++row) {
    EXPECT_EQ(r.nearest[std::size_t(row * kWidth + 17)], -1);  // x = -2.5 < -1.75
    EXPECT_EQ(r.nearest[std::size_t(row * kWidth + 23)], 0);   // x = 3.5 < 4.25
  }
}

// The outline as the rasteriser clips it: a wall from 0.5 to 3 units ahead, along the view,
// is cut at the near plane, one unit ahead, and seen from there on.
TEST(ScreenPolygon, CutsAtTheNearPlane) {
  const ViewSetup view = ViewAlong({0, 0, -1});
  // Across X at x = 1, from z = -0.5 to -3, y from -1 to 1.
  const std::vector<ScreenPoint> outline =
      ProjectPolygon({{1, -1, -0.5}, {1, -1, -3}, {1, 1, -3}, {1, 1, -0.5}}, view);
  ASSERT_EQ(outline.size(), 4u);
  // At the near plane x = 1 is 15 pixels right of the centre (column 20), y = 1 15 pixels up;
  // 3 ahead, 5 pixels.
  const double expected[4][2] = {{35, 30}, {25, 20}, {25, 10}, {35, 0}};
  for (std::size_t k = 0; k < 4; ++k) {
    bool found = false;
    for (const ScreenPoint& p : outline)
      found = found || (std::abs(p[0] - expected[k][0]) < 1e-9 &&
                        std::abs(p[1] - expected[k][1]) < 1e-9);
    EXPECT_TRUE(found) << expected[k][0] << ", " << expected[k][1];
  }
  EXPECT_NEAR(OutlineDistance(outline, {30, 15}), 5.0, 1e-9);  // to the near plane's side
  EXPECT_NEAR(OutlineDistance({{0, 0}, {10, 0}}, {5, 2}), 2.0, 1e-12);  // seen edge-on
}

}  // namespace
