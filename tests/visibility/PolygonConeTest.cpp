#include "engine/visibility/PolygonCone.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/visibility/PlaneAxes.h"

namespace {
using Point = PolygonCone::Point;

// An opening: the rectangle {u0, u1, v0, v1} of the plane across `axis` at `coord`.
struct Opening {
  int axis;
  double coord;
  Rect2 rect;
};

// Whether the sight line from `eye` along `d` crosses every opening in turn.
bool PassesAll(const Point& eye, const Point& d, const std::vector<Opening>& chain) {
  double last = 0;
  for (const Opening& o : chain) {
    const std::size_t a = std::size_t(o.axis);
    if (d[a] == 0) return false;
    const double t = (o.coord - eye[a]) / d[a];
    if (t <= last) return false;
    const double pu = eye[std::size_t(kU[o.axis])] + t * d[std::size_t(kU[o.axis])];
    const double pv = eye[std::size_t(kV[o.axis])] + t * d[std::size_t(kV[o.axis])];
    if (pu < o.rect.u0 || pu > o.rect.u1 || pv < o.rect.v0 || pv > o.rect.v1) return false;
    last = t;
  }
  return true;
}

PolygonCone ConeOf(const Point& eye, const std::vector<Opening>& chain) {
  PolygonCone cone = PolygonCone::All();
  for (const Opening& o : chain) cone.ClipThrough(eye, o.axis, o.coord, o.rect);
  return cone;
}

// Sight lines through a chain of openings: every one that passes them all lies in the cone,
// so a small box round a point on it, past the last opening, is never missed; and a cone
// left empty has no such line.
TEST(PolygonCone, HoldsEverySightLineThroughItsChainOfOpenings) {
  const Point eye = {0.3, 0.7, -0.4};
  // A window ahead in z, a door to the side in x beyond it, a hole above in y; chains of
  // one, two and three of them, in turn and with the door moved off the window's reach.
  const Opening window{2, 5, {-3, 4, -2, 6}};
  const Opening door{0, 6, {-1, 5, 6, 30}};
  const Opening farDoor{0, 6, {-1, 5, 1, 2}};  // beside the window's own plane: out of reach
  const Opening hole{1, 8, {5, 40, 8, 60}};
  const std::vector<std::vector<Opening>> chains = {
      {window}, {window, door}, {window, door, hole}, {window, farDoor}};
  std::mt19937 rng(11);
  std::normal_distribution<double> dir(0, 1);
  for (std::size_t c = 0; c < chains.size(); ++c) {
    const PolygonCone cone = ConeOf(eye, chains[c]);
    int through = 0;
    for (int i = 0; i < 20000; ++i) {
      const Point d = {dir(rng), dir(rng), std::abs(dir(rng)) + 0.05};
      if (!PassesAll(eye, d, chains[c])) continue;
      ++through;
      ASSERT_FALSE(cone.Empty()) << "chain " << c;
      const Opening& last = chains[c].back();
      const double t = (last.coord - eye[std::size_t(last.axis)]) / d[std::size_t(last.axis)] * 1.5;
      Point lo{}, hi{};
      for (std::size_t k = 0; k < 3; ++k) {
        lo[k] = eye[k] + t * d[k] - 0.01;
        hi[k] = eye[k] + t * d[k] + 0.01;
      }
      // Boxes are only asked about on the key's side of the eye, as the cells do.
      if ((lo[std::size_t(cone.Key())] - eye[std::size_t(cone.Key())]) * cone.Sign() <= 0) continue;
      EXPECT_FALSE(cone.Misses(eye, lo, hi)) << "chain " << c << " line " << i;
    }
    if (c < 3) {
      EXPECT_GT(through, 20) << "chain " << c << " tests little";
    } else {
      EXPECT_EQ(through, 0);
      EXPECT_TRUE(cone.Empty()) << "no line passes the window and then the far door";
    }
  }
}

// A box well away from every sight line through the window is missed; one across them is not.
TEST(PolygonCone, MissesWhatNoSightLineReaches) {
  const Point eye = {0, 0, 0};
  PolygonCone cone = PolygonCone::Through(eye, 2, 10, {-1, 1, -1, 1});
  // At z = 20 the cone spans x and y from -2 to 2.
  EXPECT_FALSE(cone.Misses(eye, {-0.5, -0.5, 19}, {0.5, 0.5, 21}));
  EXPECT_FALSE(cone.Misses(eye, {1.9, -0.1, 20}, {3, 0.1, 20}));
  EXPECT_TRUE(cone.Misses(eye, {2.5, -0.5, 19}, {3.5, 0.5, 20}));
  EXPECT_TRUE(cone.Misses(eye, {2.2, 2.2, 20}, {3, 3, 20}));
  // Narrowed by a second, smaller window further on.
  cone.ClipThrough(eye, 2, 20, {0, 1, 0, 1});
  EXPECT_TRUE(cone.Misses(eye, {-0.5, -0.5, 30}, {-0.1, -0.1, 31}));
  EXPECT_FALSE(cone.Misses(eye, {0.5, 0.5, 30}, {0.6, 0.6, 31}));
}

// Merging takes in both cones, also when they were seen along different axes.
TEST(PolygonCone, MergeHoldsBothCones) {
  const Point eye = {0, 0, 0};
  PolygonCone ahead = PolygonCone::Through(eye, 2, 10, {1, 3, 1, 3});
  PolygonCone side = PolygonCone::Through(eye, 0, 10, {1, 4, 2, 6});  // y, z at x = 10
  const Point aLo = {2.9, 2.9, 19.9}, aHi = {3, 3, 20};  // reached through `ahead` only
  const Point sLo = {20, 4, 8}, sHi = {20.1, 4.1, 8.1};  // through `side` only
  ASSERT_TRUE(side.Misses(eye, aLo, aHi));
  ASSERT_TRUE(ahead.Misses(eye, sLo, sHi));
  PolygonCone merged = ahead;
  merged.Merge(side);
  EXPECT_FALSE(merged.Misses(eye, aLo, aHi));
  EXPECT_FALSE(merged.Misses(eye, sLo, sHi));
  // Far from both, and from their hull: still missed.
  EXPECT_TRUE(merged.Misses(eye, {-20, -20, 10}, {-19, -19, 11}));
}

}  // namespace

namespace {
// Up a shaft, every storey's floor opening cuts the cone again to the same rectangle; that
// leaves corners on its edges, three of them close to one line, which must not turn the
// polygon's inside out.
TEST(PolygonCone, CutsToTheSameOpeningAgainStillHoldTheirSightLines) {
  const Point eye = {-13.5, 4, -23};
  const Rect2 shaft = {-32.5, -12.5, -30.85, 46.25};
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> across(-0.04, 0.0), along(-0.03, 0.3), tilt(-1, 1);
  int checked = 0;
  for (int view = 0; view < 40; ++view) {
    // The view's sides first, as the eye's cell hands on its cone: planes through the eye
    // that a line up the shaft's middle keeps to.
    PolygonCone cone = PolygonCone::All();
    cone.ClipThrough(eye, 1, 74.5, shaft);
    std::vector<Point> sides;
    for (int k = 0; k < 4; ++k) {
      Point n = {tilt(rng), tilt(rng), tilt(rng)};
      const Point middle = {-0.02, 1, 0.13};
      const double at = n[0] * middle[0] + n[1] * middle[1] + n[2] * middle[2];
      if (at < 0) n = {-n[0], -n[1], -n[2]};
      cone.Clip(n);
      sides.push_back(n);
    }
    std::vector<Opening> chain = {{1, 74.5, shaft}};
    for (int storey = 3; storey < 20; ++storey) {
      // Each plane twice: into the next layer, then into the cell over the opening.
      for (double y : {25.0 * storey, 25.0 * storey, 25.0 * storey + 24.5, 25.0 * storey + 24.5}) {
        cone.ClipThrough(eye, 1, y, shaft);
        if (chain.back().coord != y) chain.push_back({1, y, shaft});
      }
      for (int r = 0; r < 20; ++r) {
        const Point d = {across(rng), 1, along(rng)};
        if (!PassesAll(eye, d, chain)) continue;
        bool inView = true;
        for (const Point& n : sides) inView = inView && n[0] * d[0] + n[1] * d[1] + n[2] * d[2] > 0;
        if (!inView) continue;
        const double t = 25.0 * storey + 24.7 - eye[1];
        Point lo{}, hi{};
        for (std::size_t k = 0; k < 3; ++k) {
          lo[k] = eye[k] + t * d[k] - 1e-6;
          hi[k] = eye[k] + t * d[k] + 1e-6;
        }
        ++checked;
        ASSERT_FALSE(cone.Misses(eye, lo, hi)) << "view " << view << ", storey " << storey;
      }
    }
  }
  EXPECT_GT(checked, 500);
}
}  // namespace
