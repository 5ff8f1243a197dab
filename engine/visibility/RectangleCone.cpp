/*
 * Decides whether a box can be reached by sight lines that run from an eye through a rectangle and
 * on. A frame of corner rays and inward side normals is made first, then candidate axes are
 * derived from it, and a box is missed once its projection on one of them clears the cone's. The
 * constructor stores the axes for many boxes, while the static test derives them as it goes and
 * stops at the first that parts.
 */
#include "engine/visibility/RectangleCone.h"

#include <algorithm>
#include <cmath>

#include "engine/visibility/PlaneAxes.h"

namespace {
using Point = RectangleCone::Point;

Point Cross(const Point& p, const Point& q) {
  return {p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
}
double Dot(const Point& p, const Point& q) { return p[0] * q[0] + p[1] * q[1] + p[2] * q[2]; }
}  // namespace

RectangleCone::Frame RectangleCone::MakeFrame(const Point& eye, int axis, double coord,
                                      const Rect2& rect) {
  // Corners go round the edge, (u0,v0), (u1,v0), (u1,v1), (u0,v1), so rays i and i + 1 always span
  // a side face, never a diagonal.
  const double us[4] = {rect.u0, rect.u1, rect.u1, rect.u0};
  const double vs[4] = {rect.v0, rect.v0, rect.v1, rect.v1};
  Frame f{};
  f.reach = 1;
  Point centre{};
  for (std::size_t i = 0; i < 4; ++i) {
    Point corner{};
    corner[std::size_t(axis)] = coord;
    corner[std::size_t(kU[axis])] = us[i];
    corner[std::size_t(kV[axis])] = vs[i];
    for (std::size_t k = 0; k < 3; ++k) {
      f.rays[i][k] = corner[k] - eye[k];
      centre[k] += f.rays[i][k];
      f.reach = std::max({f.reach, std::abs(eye[k]), std::abs(corner[k])});
    }
  }
  for (std::size_t i = 0; i < 4; ++i) {
    Point side = Cross(f.rays[i], f.rays[(i + 1) % 4]);
    // The cross product's sign depends on the axis and the eye's side, so each normal is turned
    // towards the summed rays, which point through the rectangle's middle.
    if (Dot(side, centre) < 0) side = {-side[0], -side[1], -side[2]};
    f.sides[i] = side;
  }
  return f;
}

bool RectangleCone::CentreInside(const Frame& f, const Point& eye, int axis, double coord,
                             const Point& lo, const Point& hi) {
  const Point c = {0.5 * (lo[0] + hi[0]) - eye[0], 0.5 * (lo[1] + hi[1]) - eye[1],
                   0.5 * (lo[2] + hi[2]) - eye[2]};
  const std::size_t a = std::size_t(axis);
  return (c[a] + eye[a] - coord) * (coord - eye[a]) > 0 && Dot(f.sides[0], c) > 0 &&
         Dot(f.sides[1], c) > 0 && Dot(f.sides[2], c) > 0 && Dot(f.sides[3], c) > 0;
}

template <typename Use>
bool RectangleCone::ForEachAxis(const Frame& f, const Point& eye, Use&& use) {
  auto add = [&](const Point& n) {
    const double length = std::abs(n[0]) + std::abs(n[1]) + std::abs(n[2]);
    // Parallel vectors give a near-zero cross product, which has no direction to separate along.
    if (length < 1e-12) return false;
    double m0 = Dot(f.rays[0], n), m1 = m0;
    for (std::size_t i = 1; i < 4; ++i) {
      m0 = std::min(m0, Dot(f.rays[i], n));
      m1 = std::max(m1, Dot(f.rays[i], n));
    }
    // Along n the cone spans base + t m for t >= 1 and m in [m0, m1].
    const double base = Dot(eye, n);
    // With every m >= 0 the cone's lowest point is at t = 1. For an eye at the origin and a
    // rectangle at x = 2, the unit x gives m0 = m1 = 2, so a box ending at x = 1.5 is parted.
    // Mixed signs let the cone run off both ways, so nothing is used; all zeros use both calls,
    // hence up to 2 * 19 = 38 stored axes.
    if (m0 >= 0 && use(Axis{n, 1e-9 * length, base + m0, true})) return true;
    return m1 <= 0 && use(Axis{n, 1e-9 * length, base + m1, false});
  };
  const Point units[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const Point& unit : units)
    if (add(unit)) return true;
  for (std::size_t i = 0; i < 4; ++i)
    if (add(Cross(f.rays[i], f.rays[(i + 1) % 4]))) return true;
  for (const Point& unit : units)
    for (const Point& ray : f.rays)
      if (add(Cross(unit, ray))) return true;
  return false;
}

// Compares the box corner nearest the cone along n with the limit. The gap must exceed a margin
// that grows with the coordinates, so touching or rounding counts as meeting.
bool RectangleCone::Parts(const Axis& a, double reach, const Point& lo, const Point& hi) {
  const double margin = a.scale * reach;
  double along = 0;
  if (a.boxBelow) {
    for (std::size_t k = 0; k < 3; ++k) along += a.n[k] * (a.n[k] >= 0 ? hi[k] : lo[k]);
    return along < a.limit - margin;
  }
  for (std::size_t k = 0; k < 3; ++k) along += a.n[k] * (a.n[k] >= 0 ? lo[k] : hi[k]);
  return along > a.limit + margin;
}

namespace {
double Reach(double reach, const Point& lo, const Point& hi) {
  for (std::size_t k = 0; k < 3; ++k) reach = std::max({reach, std::abs(lo[k]), std::abs(hi[k])});
  return reach;
}
}  // namespace

RectangleCone::RectangleCone(const Point& eye, int axis, double coord, const Rect2& rect)
    : eye_(eye), axis_(axis), coord_(coord), frame_(MakeFrame(eye, axis, coord, rect)) {
  // Returning false keeps the search going, so every usable axis is stored.
  ForEachAxis(frame_, eye, [&](const Axis& a) {
    axes_[std::size_t(count_++)] = a;
    return false;
  });
}

bool RectangleCone::Misses(const Point& lo, const Point& hi) const {
  if (CentreInside(frame_, eye_, axis_, coord_, lo, hi)) return false;
  const double reach = Reach(frame_.reach, lo, hi);
  for (int i = 0; i < count_; ++i)
    if (Parts(axes_[std::size_t(i)], reach, lo, hi)) return true;
  return false;
}

bool RectangleCone::Misses(const Point& eye, int axis, double coord, const Rect2& rect,
                       const Point& lo, const Point& hi) {
  const Frame f = MakeFrame(eye, axis, coord, rect);
  if (CentreInside(f, eye, axis, coord, lo, hi)) return false;
  const double reach = Reach(f.reach, lo, hi);
  return ForEachAxis(f, eye, [&](const Axis& a) { return Parts(a, reach, lo, hi); });
}
