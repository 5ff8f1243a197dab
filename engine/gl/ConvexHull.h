#pragma once
#include <algorithm>
#include <array>

// The convex hull of points[0, n), counter-clockwise and without collinear corners, into
// `hull`, which must hold 2 n points while the chains are built; returns its corner count (under 3: all on a line).
// Sorts `points`. Andrew's monotone chain.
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
