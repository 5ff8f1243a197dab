#pragma once
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/visibility/Rect2.h"

// Sets of points in a plane's two coordinates: the corners of direction cones and of the parts
// of panels that show.

// The rectangle round points[0, n), n > 0.
inline Rect2 PointBounds(const std::array<double, 2>* points, int n) {
  Rect2 b = {points[0][0], points[0][0], points[0][1], points[0][1]};
  for (int i = 1; i < n; ++i) {
    b.u0 = std::min(b.u0, points[i][0]);
    b.u1 = std::max(b.u1, points[i][0]);
    b.v0 = std::min(b.v0, points[i][1]);
    b.v1 = std::max(b.v1, points[i][1]);
  }
  return b;
}

// Twice the signed area of the polygon points[0, n): positive when it runs counter-clockwise.
inline double TwiceSignedArea(const std::array<double, 2>* points, int n) {
  double twice = 0;
  for (int i = 0; i < n; ++i) {
    const auto& a = points[i];
    const auto& b = points[(i + 1) % n];
    twice += a[0] * b[1] - b[0] * a[1];
  }
  return twice;
}

// The convex hull of points[0, n), counter-clockwise and without collinear corners, into
// `hull`, which must hold 2 n points while the chains are built; returns its corner count (under
// 3: all on a line). Sorts `points`. Andrew's monotone chain.
inline int ConvexHull(std::array<double, 2>* points, int n, std::array<double, 2>* hull) {
  using P2 = std::array<double, 2>;
  auto turn = [](const P2& o, const P2& a, const P2& b) {
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
  };
  std::sort(points, points + n);
  int h = 0;
  for (int i = 0; i < n; ++i) {
    while (h >= 2 && turn(hull[h - 2], hull[h - 1], points[i]) <= 0) --h;
    hull[h++] = points[i];
  }
  for (int i = n - 2, lower = h + 1; i >= 0; --i) {
    while (h >= lower && turn(hull[h - 2], hull[h - 1], points[i]) <= 0) --h;
    hull[h++] = points[i];
  }
  return std::max(h - 1, 0);  // the first point closed the chain
}
