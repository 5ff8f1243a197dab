#include "engine/visibility/CornerOcclusion.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/visibility/PanelGeometry.h"
#include "engine/visibility/PlanePoints.h"
#include "tests/visibility/TinyRooms.h"

namespace {

using tiny::Floor;
using tiny::Wall;

// A setback: a roof at y = 0 from the outer facade at x = 20 in to the upper facade at x = 0,
// the upper storey's slab level with it, and under both a ceiling half a unit down.
enum Panel { kRoof, kSlab, kUpper, kLower, kCeiling, kDeepFloor };
std::vector<PanelRecord> Setback(float lowerTop = 0) {
  return {
      Floor(0, -20, 20, 20, 0),                         // the roof
      Floor(-20, -20, 0, 20, 0),                        // the upper storey's slab
      Wall(0, -20, 0, 20, 0, 10),                       // the facade rising from the roof
      Wall(20, -20, 20, 20, -10, 10 + lowerTop),        // the facade below the roof's edge
      Floor(-20, -20, 20, 20, -0.5f),                   // the ceiling under both
      Floor(-20, -20, 20, 20, -10),                     // the floor of the storey below
  };
}

Box3 BoxOf(const std::vector<PanelRecord>& panels, int i) { return BoundsOf(panels[std::size_t(i)]); }

CornerOcclusion::Verdict Verdict(const tiny::Scene& scene, int panel, const Vector3& eye,
                                 const Vector3& forward, PanelPart* kept = nullptr) {
  FrameScratch scratch;
  PanelPart part;
  const auto v = CornerOcclusion::Test(BoxOf(scene.panels, panel), *scene.still.At(1, 0),
                                       *scene.still.At(0, 20), tiny::View(eye, forward),
                                       scene.still, scratch, part);
  if (kept) *kept = part;
  return v;
}

const Vector3 kAbove{25, 5, 0}, kDownAtTheFacade{-1, -0.3f, 0};

// The sight-line oracle on a grid of points of the panel (the centres of its cells, off its
// edges, where it meets the panels it runs up to): the points whose segment from the eye meets
// no other panel first, exactly, in the panel's plane coordinates.
std::vector<std::array<double, 2>> SeenPoints(const std::vector<PanelRecord>& panels, int panel,
                                              const Vector3& eye) {
  const PanelPart whole = WholePart(BoxOf(panels, panel));
  const std::size_t a = std::size_t(whole.axis), u = std::size_t(kU[whole.axis]),
                    v = std::size_t(kV[whole.axis]);
  const std::array<double, 3> e{eye.X, eye.Y, eye.Z};
  std::vector<std::array<double, 2>> seen;
  constexpr int kSteps = 80;
  for (int i = 0; i < kSteps; ++i)
    for (int j = 0; j < kSteps; ++j) {
      const double pu =
          whole.points[0][0] + (whole.points[2][0] - whole.points[0][0]) * (i + 0.5) / kSteps;
      const double pv =
          whole.points[0][1] + (whole.points[2][1] - whole.points[0][1]) * (j + 0.5) / kSteps;
      std::array<double, 3> q{};
      q[a] = whole.coord;
      q[u] = pu;
      q[v] = pv;
      bool blocked = false;
      for (int k = 0; k < int(panels.size()) && !blocked; ++k) {
        if (k == panel) continue;
        const Box3 b = BoxOf(panels, k);
        int f = 0;
        while (b.lo[std::size_t(f)] != b.hi[std::size_t(f)]) ++f;
        const std::size_t fa = std::size_t(f);
        const double d = q[fa] - e[fa];
        if (d == 0) continue;
        const double t = (b.lo[fa] - e[fa]) / d;
        if (t <= 0 || t >= 1 - 1e-9) continue;
        bool inside = true;
        for (std::size_t m = 0; m < 3; ++m)
          if (m != fa) {
            const double x = e[m] + t * (q[m] - e[m]);
            inside = inside && x >= b.lo[m] && x <= b.hi[m];
          }
        blocked = inside;
      }
      if (!blocked) seen.push_back({pu, pv});
    }
  return seen;
}

bool Within(const PanelPart& part, const std::array<double, 2>& p) {
  const double sign = TwiceSignedArea(part.points.data(), part.count) > 0 ? 1.0 : -1.0;
  for (int i = 0; i < part.count; ++i) {
    const auto& a = part.points[std::size_t(i)];
    const auto& b = part.points[std::size_t((i + 1) % part.count)];
    if (sign * ((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])) < -1e-9) return false;
  }
  return true;
}

// Every verdict of these scenes against the oracle: a hidden panel has no point seen, a cut
// one has all its seen points within the part kept (and some: else it was hidden).
void ExpectSightLinesAgree(const std::vector<PanelRecord>& panels, int panel, const Vector3& eye,
                           const Vector3& forward, CornerOcclusion::Verdict expected) {
  const tiny::Scene scene(panels);
  PanelPart kept;
  const auto verdict = Verdict(scene, panel, eye, forward, &kept);
  EXPECT_EQ(verdict, expected);
  const auto seen = SeenPoints(panels, panel, eye);
  if (verdict == CornerOcclusion::Verdict::Hidden) {
    EXPECT_TRUE(seen.empty()) << seen.size();
  } else if (verdict == CornerOcclusion::Verdict::Cut) {
    EXPECT_FALSE(seen.empty());
    for (const auto& p : seen) EXPECT_TRUE(Within(kept, p)) << p[0] << " " << p[1];
  }
}

// From above the roof and outside the lower facade, sight lines that pass the roof's edge
// meet the lower facade, and those that pass inside it meet the roof: the ceiling under the
// roof (split where the line through the eye and the edge meets it, at x = 19.5) and the floor
// below are hidden by the two together, though by neither alone.
TEST(CornerOcclusion, ARoofAndTheFacadeBelowItsEdgeHideWhatLiesUnderBoth) {
  const tiny::Scene scene(Setback());
  EXPECT_EQ(Verdict(scene, kCeiling, kAbove, kDownAtTheFacade), CornerOcclusion::Verdict::Hidden);
  EXPECT_EQ(Verdict(scene, kDeepFloor, kAbove, kDownAtTheFacade),
            CornerOcclusion::Verdict::Hidden);
}

// The same scenes, from eyes round the roof's edge, held to the sight lines. Within the near
// plane's reach of the roof, where the near plane may cut it open, nothing is left out; nor
// past the lower facade's end, where sight lines pass beside it.
TEST(CornerOcclusion, VerdictsAgreeWithTheSightLines) {
  using V = CornerOcclusion::Verdict;
  struct Case {
    float lowerTop;
    int panel;
    Vector3 eye;
    V verdict;
  };
  const Case cases[] = {
      {0, kCeiling, {25, 5, 0}, V::Hidden},     {0, kCeiling, {21, 0.5f, 7}, V::Shows},
      {0, kDeepFloor, {30, 2, -15}, V::Hidden}, {-0.25f, kCeiling, {25, 5, 0}, V::Cut},
      {-0.25f, kCeiling, {20.5f, 1, 3}, V::Shows}, {0, kUpper, {25, -1, 0}, V::Cut},
      {0, kUpper, {22, -0.2f, 12}, V::Cut},     {0, kUpper, {40, -2, -30}, V::Shows},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "panel " << c.panel << " eye " << c.eye.X << " "
                                    << c.eye.Y << " " << c.eye.Z);
    ExpectSightLinesAgree(Setback(c.lowerTop), c.panel, c.eye, {-1, 0, 0}, c.verdict);
  }
}

// The lower facade stops a quarter of a unit under the roof's edge: the sight line from the
// eye through (20, -0.1) passes outside the roof (it crosses y = 0 at x = 20.098) and meets the
// ceiling at x = 19.61. The roof still hides the ceiling up to x = 19.5: the rest is kept.
TEST(CornerOcclusion, ASlitUnderTheRoofsEdgeShowsTheCeilingsEdge) {
  const tiny::Scene scene(Setback(-0.25f));
  PanelPart kept;
  ASSERT_EQ(Verdict(scene, kCeiling, kAbove, kDownAtTheFacade, &kept),
            CornerOcclusion::Verdict::Cut);
  const Rect2 r = PointBounds(kept.points.data(), kept.count);  // u: x, v: z
  EXPECT_LT(r.u0, 19.5);
  EXPECT_GT(r.u0, 19.0);
  EXPECT_DOUBLE_EQ(r.u1, 20);
}

// From below the roof's level, one unit down and five out from the lower facade, the line
// through the eye and the roof's edge meets the upper facade at y = -1 + 1 * 25 / 5 = 4:
// below it the lower facade hides it, above it shows. It is cut there, a pixel lower (at
// depth 25 a pixel is a quarter of a unit), and the rest kept whole.
TEST(CornerOcclusion, AFacadeSeenPastTheRoofsEdgeIsCutWhereTheEdgeHidesIt) {
  const tiny::Scene scene(Setback());
  PanelPart kept;
  ASSERT_EQ(Verdict(scene, kUpper, {25, -1, 0}, {-1, 0.2f, 0}, &kept),
            CornerOcclusion::Verdict::Cut);
  ASSERT_EQ(kept.axis, 0);
  EXPECT_EQ(kept.coord, 0);
  const Rect2 r = PointBounds(kept.points.data(), kept.count);  // u: y, v: z
  EXPECT_LT(r.u0, 4.0);
  EXPECT_GT(r.u0, 3.5);
  EXPECT_DOUBLE_EQ(r.u1, 10);
  EXPECT_DOUBLE_EQ(r.v0, -20);
  EXPECT_DOUBLE_EQ(r.v1, 20);
  // Seen from higher up, the line meets the facade above its top: all of it is hidden.
  EXPECT_EQ(Verdict(scene, kUpper, {25, -3, 0}, {-1, 0.2f, 0}), CornerOcclusion::Verdict::Hidden);
}

// The upper slab has a hole (a shaft) from x = -12 to -8, z = -2 to 2. Sight lines from above
// the roof reach it only across the upper facade (they cross x = 0 between y = 1.2 and 1.6),
// which hides the ceiling under the hole too; with a window in the upper facade from y = 0.5 to
// 3 and z = -3 to 3, the line through (0, 1.4, 0) goes on through the hole to the ceiling at
// x = -13.2: only the strip that the lower facade hides, from x = 19.5 on, is left out.
TEST(CornerOcclusion, WhatLiesPastAHoleInTheRoofPlaneHidesBehindTheFacadeBesideIt) {
  auto scene = [](bool window) {
    std::vector<PanelRecord> p = Setback();
    p[kSlab] = Floor(-20, -20, -12, 20, 0);
    p.push_back(Floor(-8, -20, 0, 20, 0));
    p.push_back(Floor(-12, -20, -8, -2, 0));
    p.push_back(Floor(-12, 2, -8, 20, 0));
    if (window) {
      p[kUpper] = Wall(0, -20, 0, -3, 0, 10);
      p.push_back(Wall(0, 3, 0, 20, 0, 10));
      p.push_back(Wall(0, -3, 0, 3, 0, 0.5f));
      p.push_back(Wall(0, -3, 0, 3, 3, 7));
    }
    return p;
  };
  const tiny::Scene closed(scene(false));
  EXPECT_EQ(Verdict(closed, kCeiling, kAbove, kDownAtTheFacade), CornerOcclusion::Verdict::Hidden);
  const tiny::Scene window(scene(true));
  PanelPart kept;
  ASSERT_EQ(Verdict(window, kCeiling, kAbove, kDownAtTheFacade, &kept),
            CornerOcclusion::Verdict::Cut);
  const Rect2 r = PointBounds(kept.points.data(), kept.count);
  EXPECT_DOUBLE_EQ(r.u0, -20);
  EXPECT_GT(r.u1, 19.5);
  EXPECT_LT(r.u1, 20.0);
}

// Through the hits of a frame: the panels hidden are dropped, the one hidden in part is cut
// when asked, and the panels that show stay whole. From 1.5 below the roof's level the upper
// facade shows above y = -1.5 + 1.5 * 25 / 5 = 6, less than half of it.
TEST(CornerOcclusion, DropLeavesOutWhatTheCornerHidesAndCutKeepsTheRest) {
  const tiny::Scene scene(Setback());
  auto hitsOf = [&] {
    std::vector<PanelHit> hits;
    for (std::int32_t i = 0; i < std::int32_t(scene.panels.size()); ++i) hits.push_back({0, i, 100.0});
    return hits;
  };
  auto panelsOf = [](const std::vector<PanelHit>& hits) {
    std::vector<std::int32_t> ids;
    for (const PanelHit& h : hits) ids.push_back(h.panel);
    return ids;
  };
  CornerOcclusion corners;
  FrameScratch scratch;
  std::vector<PanelPart> clips;

  std::vector<PanelHit> hits = hitsOf();
  corners.Drop(tiny::View(kAbove, kDownAtTheFacade), scene.still, scene.groups, {false}, hits,
               scratch);
  corners.Cut(hits, clips);
  EXPECT_EQ(panelsOf(hits), (std::vector<std::int32_t>{kRoof, kSlab, kUpper, kLower}));
  EXPECT_TRUE(clips.empty());

  hits = hitsOf();
  corners.Drop(tiny::View({25, -1.5f, 0}, {-1, 0.3f, 0}), scene.still, scene.groups, {false},
               hits, scratch);
  corners.Cut(hits, clips);
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0].axis, 0);
  EXPECT_GT(PointBounds(clips[0].points.data(), clips[0].count).u0, 5.5);
  EXPECT_LT(PointBounds(clips[0].points.data(), clips[0].count).u0, 6.0);
  ASSERT_TRUE(std::any_of(hits.begin(), hits.end(), [](const PanelHit& h) { return h.panel == kUpper; }));
  for (const PanelHit& h : hits) EXPECT_EQ(h.clip, h.panel == kUpper ? 0 : -1) << h.panel;
  // A moving group's panels are left to the tests made for it.
  hits = hitsOf();
  corners.Drop(tiny::View(kAbove, kDownAtTheFacade), scene.still, scene.groups, {true}, hits,
               scratch);
  EXPECT_EQ(hits.size(), scene.panels.size());
}

}  // namespace
