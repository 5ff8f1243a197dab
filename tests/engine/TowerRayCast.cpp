/*
 * Each panel is moved to its group's position and projected to find the block of pixels it can
 * cover, and the sight line of each pixel there is met with the panel's plane. The nearest hits
 * are kept as view depths in two buffers, one with hits near the near plane and one without, and
 * become window depths at the end. Panels whose plane holds the eye never reach those buffers and
 * only set marks in a mask.
 */
#include "tests/engine/TowerRayCast.h"

#include <algorithm>
#include <cmath>

#include "engine/visibility/PanelGeometry.h"

namespace {
using V3 = std::array<double, 3>;
double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
}  // namespace

RayDepths RayCastDepths(const std::vector<RayGroup>& groups, const ViewSetup& view, double tie) {
  const int w = view.width, h = view.height;
  const double n = view.nearDistance, f = view.farDistance;
  const double nearLess = n * (1 - tie), nearMore = n * (1 + tie);
  // Twice the far distance stands for no hit: it loses to each accepted hit, and the conversion at
  // the end leaves its pixel at 1.
  std::vector<double> beyond(std::size_t(w) * std::size_t(h), f * 2), withTies = beyond;
  std::vector<std::int32_t> panelMet(beyond.size(), -1);
  std::vector<std::uint8_t> edgeOn(beyond.size(), 0);
  std::int32_t number = -1;
  // Rows count downwards while the view's upward axis points up, so the row term is subtracted.
  // With a width of 696, column 0 lies 347.5 pixels to the left of the middle.
  const auto direction = [&](int column, int row) {
    const double a = (column + 0.5 - w / 2.0) * view.pixelX;
    const double b = (h / 2.0 - (row + 0.5)) * view.pixelY;
    V3 d{};
    for (std::size_t k = 0; k < 3; ++k)
      d[k] = view.forward[k] + a * view.side[k] + b * view.upward[k];
    return d;  // d . forward = 1: the ray's parameter is the view depth
  };
  for (const RayGroup& group : groups)
    for (const PanelRecord& panel : *group.panels) {
      // Counted before any panel is skipped, so that a number stays the panel's place in the
      // groups' order.
      ++number;
      PanelBounds box = BoundsOf(panel);
      int flat = 0;
      for (int k = 0; k < 3; ++k) {
        box.lo[std::size_t(k)] += group.position[std::size_t(k)];
        box.hi[std::size_t(k)] += group.position[std::size_t(k)];
        // The axis along which the panel has no thickness. Both ends got the same offset, so ends
        // that were equal stay exactly equal.
        if (box.lo[std::size_t(k)] == box.hi[std::size_t(k)]) flat = k;
      }
      // The pixels that the panel's picture can reach: its corners in view space, cut by the
      // near plane, projected; a pixel wider all round.
      const int u = flat == 0 ? 1 : 0, v = flat == 2 ? 1 : 2;
      // With the eye in the plane, the distance to it is 0 for every line not parallel to it, so
      // the division further down could not find a hit.
      if (box.lo[std::size_t(flat)] == view.eye[std::size_t(flat)]) {
        // Edge-on: the sight lines within a pixel of the plane that cross the panel in it.
        const std::size_t a = std::size_t(flat), pu = std::size_t(u), pv = std::size_t(v);
        const double pixel = std::max(view.pixelX, view.pixelY);
        for (int row = 0; row < h; ++row)
          for (int column = 0; column < w; ++column) {
            const V3 d = direction(column, row);
            if (std::abs(d[a]) > 1.5 * pixel) continue;
            // The line from the eye along (d[pu], d[pv]) in the plane, against the rectangle.
            double t0 = n, t1 = f;
            for (const std::size_t k : {pu, pv}) {
              if (d[k] == 0) {
                // A line that does not move along this axis stays inside or outside for good.
                // Outside, the start is put past the far plane, which leaves the interval empty.
                if (view.eye[k] < box.lo[k] || view.eye[k] > box.hi[k]) t0 = f + 1;
                continue;
              }
              double ta = (box.lo[k] - view.eye[k]) / d[k], tb = (box.hi[k] - view.eye[k]) / d[k];
              if (ta > tb) std::swap(ta, tb);
              t0 = std::max(t0, ta);
              t1 = std::min(t1, tb);
            }
            if (t0 <= t1) edgeOn[std::size_t(row) * std::size_t(w) + std::size_t(column)] = 1;
          }
        continue;
      }
      std::vector<V3> corners;
      for (int k = 0; k < 4; ++k) {
        V3 p{};
        p[std::size_t(flat)] = box.lo[std::size_t(flat)];
        // The corners go round the rectangle, so that neighbours in the list share an edge, as the
        // cutting needs.
        p[std::size_t(u)] = (k == 1 || k == 2) ? box.hi[std::size_t(u)] : box.lo[std::size_t(u)];
        p[std::size_t(v)] = k >= 2 ? box.hi[std::size_t(v)] : box.lo[std::size_t(v)];
        const V3 rel{p[0] - view.eye[0], p[1] - view.eye[1], p[2] - view.eye[2]};
        corners.push_back({Dot(rel, view.side), Dot(rel, view.upward), Dot(rel, view.forward)});
      }
      std::vector<V3> cut;
      for (std::size_t k = 0; k < 4; ++k) {
        const V3& p = corners[k];
        const V3& q = corners[(k + 1) % 4];
        if (p[2] >= nearLess) cut.push_back(p);
        // An edge that crosses the plane adds its crossing point. Corners behind the eye would
        // otherwise be divided by a zero or negative depth.
        if ((p[2] >= nearLess) != (q[2] >= nearLess)) {
          const double t = (nearLess - p[2]) / (q[2] - p[2]);
          cut.push_back({p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1]), nearLess});
        }
      }
      if (cut.empty()) continue;
      double c0 = 1e300, c1 = -1e300, r0 = 1e300, r1 = -1e300;
      for (const V3& p : cut) {
        const double column = w / 2.0 + p[0] / p[2] / view.pixelX - 0.5;
        const double row = h / 2.0 - p[1] / p[2] / view.pixelY - 0.5;
        c0 = std::min(c0, column);
        c1 = std::max(c1, column);
        r0 = std::min(r0, row);
        r1 = std::max(r1, row);
      }
      const int cLo = std::max(0, int(std::floor(c0)) - 1), cHi = std::min(w - 1, int(std::ceil(c1)) + 1);
      const int rLo = std::max(0, int(std::floor(r0)) - 1), rHi = std::min(h - 1, int(std::ceil(r1)) + 1);
      const std::size_t a = std::size_t(flat);
      for (int row = rLo; row <= rHi; ++row)
        for (int column = cLo; column <= cHi; ++column) {
          const V3 d = direction(column, row);
          if (d[a] == 0) continue;
          const double t = (box.lo[a] - view.eye[a]) / d[a];
          if (!(t >= nearLess && t <= f)) continue;
          const std::size_t at = std::size_t(row) * std::size_t(w) + std::size_t(column);
          // Skips a hit that can improve neither buffer. With near at 1 and a tie of 0.01, a hit
          // at 3 goes on although 1.002 is already in withTies, as long as beyond still holds more
          // than 3.
          if (t >= withTies[at] && (t < nearMore || t >= beyond[at])) continue;
          bool inside = true;
          for (const std::size_t k : {std::size_t(u), std::size_t(v)}) {
            const double x = view.eye[k] + t * d[k];
            inside = inside && x >= box.lo[k] && x <= box.hi[k];
          }
          if (!inside) continue;
          withTies[at] = std::min(withTies[at], t);
          // At equal depths the panel with the lower number keeps the pixel.
          if (t >= nearMore && t < beyond[at]) {
            beyond[at] = t;
            panelMet[at] = number;
          }
        }
    }
  const auto windowDepths = [&](const std::vector<double>& t) {
    std::vector<float> depths(t.size(), 1.0f);
    for (std::size_t i = 0; i < t.size(); ++i)
      if (t[i] <= f) depths[i] = float(std::max(0.0, f * (t[i] - n) / ((f - n) * t[i])));
    return depths;
  };
  return {windowDepths(beyond), windowDepths(withTies), panelMet, edgeOn,
          windowDepths({nearMore})[0]};
}
