#include "engine/visibility/RectangleCone.h"

#include <gtest/gtest.h>

#include <random>

namespace {
using Point = RectangleCone::Point;

// The eye 10 below a 2 x 2 window in the floor y = 0, whose x and z run from -1 to 1.
const Point kEye = {0, -10, 0};
const Rect2 kWindow = {-1, 1, -1, 1};  // x0, x1, z0, z1 of the plane y = 0

struct Case {
  const char* what;
  Point lo, hi;
  bool misses;
};

class RectangleConeCases : public ::testing::TestWithParam<Case> {};

TEST_P(RectangleConeCases, PrecomputedAndOnceAgree) {
  const Case& c = GetParam();
  const RectangleCone cone(kEye, 1, 0, kWindow);
  EXPECT_EQ(cone.Misses(c.lo, c.hi), c.misses) << c.what;
  EXPECT_EQ(RectangleCone::Misses(kEye, 1, 0, kWindow, c.lo, c.hi), c.misses) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RectangleConeCases,
    ::testing::Values(
        Case{"straight through the window", {-0.5, 5, -0.5}, {0.5, 6, 0.5}, false},
        Case{"wider than the cone, above it", {-100, 20, -100}, {100, 21, 100}, false},
        // At y = 10 the cone spans x and z from -2 to 2.
        Case{"beside the cone", {2.5, 9, -0.5}, {3.5, 10, 0.5}, true},
        Case{"touching the cone's edge from outside, by a hair", {2.01, 10, 0}, {3, 10, 0}, true},
        Case{"reaching just into the cone", {1.9, 10, -0.1}, {3, 10, 0.1}, false},
        Case{"between the eye and the window", {-0.5, -5, -0.5}, {0.5, -4, 0.5}, true},
        Case{"behind the eye", {-0.5, -30, -0.5}, {0.5, -20, 0.5}, true},
        Case{"a thin wall across the cone, its centre outside", {-0.2, 10, -50}, {0.2, 11, -1.5},
             false},
        Case{"diagonal, off a corner", {2.2, 10, 2.2}, {3, 10, 3}, true}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// Sight lines through the window that reach a box prove that the cone does not miss it; a
// cone said to miss a box must have no such line.
TEST(RectangleCone, NoSightLineReachesABoxItMisses) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> pos(-6, 6), size(0.05, 3), height(-12, 15);
  const Point eye = {0.3, -4, -0.2};
  const RectangleCone cone(eye, 1, 0, kWindow);
  int missed = 0, met = 0;
  for (int i = 0; i < 400; ++i) {
    Point lo = {pos(rng), height(rng), pos(rng)}, hi{};
    for (std::size_t k = 0; k < 3; ++k) hi[k] = lo[k] + size(rng);
    const bool misses = cone.Misses(lo, hi);
    ASSERT_EQ(misses, RectangleCone::Misses(eye, 1, 0, kWindow, lo, hi));
    bool reached = false;
    for (int a = 0; a <= 20 && !reached; ++a)
      for (int b = 0; b <= 20 && !reached; ++b) {
        const Point through = {-1 + 0.1 * a, 0, -1 + 0.1 * b};
        for (double t = 1; t < 8 && !reached; t += 0.02) {
          Point p{};
          for (std::size_t k = 0; k < 3; ++k) p[k] = eye[k] + (through[k] - eye[k]) * t;
          reached = p[0] >= lo[0] && p[0] <= hi[0] && p[1] >= lo[1] && p[1] <= hi[1] &&
                    p[2] >= lo[2] && p[2] <= hi[2];
        }
      }
    if (reached) {
      EXPECT_FALSE(misses) << "box " << i;
    }
    (misses ? missed : met)++;
  }
  // Both answers occur, or the check above proves little.
  EXPECT_GT(missed, 50);
  EXPECT_GT(met, 50);
}

}  // namespace
