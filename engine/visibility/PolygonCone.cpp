#include "engine/visibility/PolygonCone.h"

#include <algorithm>
#include <cmath>

#include "engine/visibility/PlanePoints.h"
#include "engine/visibility/PlaneAxes.h"

namespace {
using P2 = std::array<double, 2>;

// Whether two consecutive corners lie too close to bound the cone between them. Cuts through a
// corner, and the hair of slack that keeps an edge's own directions, leave near-copies of it a
// few parts in a billion apart; the line through such a pair points wherever rounding sent it,
// so a plane or edge taken from it could cut across the cone and drop sight lines of it. Left
// out, the edges on either side still bound the cone, which can only grow.
bool TooCloseForAnEdge(const P2& a, const P2& b) {
  constexpr double kHair = 1e-7;
  const double scale =
      1 + std::max({std::abs(a[0]), std::abs(a[1]), std::abs(b[0]), std::abs(b[1])});
  return std::abs(b[0] - a[0]) <= kHair * scale && std::abs(b[1] - a[1]) <= kHair * scale;
}
}  // namespace

PolygonCone PolygonCone::All() {
  PolygonCone cone;
  cone.all_ = true;
  return cone;
}

PolygonCone PolygonCone::Through(const Point& eye, int axis, double coord,
                                     const Rect2& rect) {
  PolygonCone cone;
  const double toPlane = coord - eye[std::size_t(axis)];
  cone.key_ = axis;
  cone.sign_ = toPlane > 0 ? 1 : -1;
  const double scale = 1 / std::abs(toPlane);
  const double eu = eye[std::size_t(kU[axis])], ev = eye[std::size_t(kV[axis])];
  const double us[4] = {rect.u0, rect.u1, rect.u1, rect.u0};
  const double vs[4] = {rect.v0, rect.v0, rect.v1, rect.v1};
  for (int i = 0; i < 4; ++i)
    cone.points_[std::size_t(i)] = {(us[i] - eu) * scale, (vs[i] - ev) * scale};
  cone.count_ = 4;
  return cone;
}

PolygonCone::Point PolygonCone::Direction(int i) const {
  Point d{};
  d[std::size_t(key_)] = sign_;
  d[std::size_t(kU[key_])] = points_[std::size_t(i)][0];
  d[std::size_t(kV[key_])] = points_[std::size_t(i)][1];
  return d;
}

int PolygonCone::EdgeNormals(std::array<Point, kMostPoints>& normals) const {
  if (all_ || count_ < 3) return 0;
  Point centre{};
  for (int i = 0; i < count_; ++i) {
    const Point d = Direction(i);
    for (std::size_t k = 0; k < 3; ++k) centre[k] += d[k];
  }
  int n = 0;
  for (int i = 0; i < count_; ++i) {
    if (TooCloseForAnEdge(points_[std::size_t(i)], points_[std::size_t((i + 1) % count_)]))
      continue;
    const Point a = Direction(i), b = Direction((i + 1) % count_);
    Point c = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double side = c[0] * centre[0] + c[1] * centre[1] + c[2] * centre[2];
    if (side == 0) continue;  // two corners in one direction: no edge
    if (side < 0) c = {-c[0], -c[1], -c[2]};
    normals[std::size_t(n++)] = c;
  }
  return n;
}

void PolygonCone::Clip(const Point& n) {
  if (all_) return;
  const double nk = n[std::size_t(key_)] * sign_;
  const double nu = n[std::size_t(kU[key_])], nv = n[std::size_t(kV[key_])];
  // A hair of slack keeps the edge's own directions, against rounding: the cone may only grow.
  const double slack = 1e-9 * (std::abs(nk) + std::abs(nu) + std::abs(nv));
  std::array<double, kMostPoints> f;  // filled up to count_
  bool any = false, all = true;
  for (int i = 0; i < count_; ++i) {
    const auto& p = points_[std::size_t(i)];
    f[std::size_t(i)] = nk + nu * p[0] + nv * p[1] + slack;
    any = any || f[std::size_t(i)] >= 0;
    all = all && f[std::size_t(i)] >= 0;
  }
  if (all) return;
  if (!any) {
    count_ = 0;
    return;
  }
  std::array<P2, kMostPoints + 1> out;  // a line cuts at most one more corner in
  int n2 = 0;
  for (int i = 0; i < count_ && n2 <= kMostPoints; ++i) {
    const int j = (i + 1) % count_;
    const P2& a = points_[std::size_t(i)];
    const P2& b = points_[std::size_t(j)];
    const double fa = f[std::size_t(i)], fb = f[std::size_t(j)];
    if (fa >= 0) out[std::size_t(n2++)] = a;
    if ((fa >= 0) != (fb >= 0) && n2 <= kMostPoints) {
      const double t = fa / (fa - fb);
      out[std::size_t(n2++)] = {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t};
    }
  }
  SetPoints(out.data(), n2);
}

void PolygonCone::ClipThrough(const Point& eye, int axis, double coord,
                                const Rect2& rect) {
  if (all_) {
    *this = Through(eye, axis, coord, rect);
    return;
  }
  if (axis == key_) {
    // Along the key the crossing is at a fixed distance: the rectangle bounds the polygon's
    // own coordinates, scaled.
    const double toPlane = coord - eye[std::size_t(axis)];
    if ((toPlane > 0) != (sign_ > 0)) {
      count_ = 0;
      return;
    }
    const double scale = 1 / std::abs(toPlane);
    const double eu = eye[std::size_t(kU[axis])], ev = eye[std::size_t(kV[axis])];
    ClipBox((rect.u0 - eu) * scale, (rect.u1 - eu) * scale, (rect.v0 - ev) * scale,
            (rect.v1 - ev) * scale);
    return;
  }
  // A sight line e + t d crosses the plane at t = D / d[axis], D = coord - e[axis], t > 0;
  // there p0 <= e[p] + t d[p] <= p1 for each of the plane's two coordinates p. Times
  // |d[axis]|, both sides are linear in d.
  const std::size_t a = std::size_t(axis);
  const double toPlane = coord - eye[a];
  const double s = toPlane > 0 ? 1 : -1, distance = std::abs(toPlane);
  const int ps[2] = {kU[axis], kV[axis]};
  for (int k = 0; k < 2 && !Empty(); ++k) {
    const std::size_t p = std::size_t(ps[k]);
    Point lower{}, upper{};
    lower[p] = distance;
    lower[a] = -s * (rect.Lo(k) - eye[p]);
    upper[p] = -distance;
    upper[a] = s * (rect.Hi(k) - eye[p]);
    Clip(lower);
    Clip(upper);
  }
  // That the sight lines head towards the plane follows: the key is one of its coordinates,
  // and d[key] is fixed.
}

void PolygonCone::ClipBox(double u0, double u1, double v0, double v1) {
  const auto [pu0, pu1, pv0, pv1] = PointBounds(points_.data(), count_);
  // Each side as a plane through the eye: d[u] >= u0 d[key] sign, and so on.
  Point n{};
  const std::size_t k = std::size_t(key_), u = std::size_t(kU[key_]), v = std::size_t(kV[key_]);
  auto clip = [&](std::size_t along, double coef, double bound) {
    n = {0, 0, 0};
    n[along] = coef;
    n[k] = -coef * bound * sign_;
    Clip(n);
  };
  if (pu0 < u0) clip(u, 1, u0);
  if (!Empty() && pu1 > u1) clip(u, -1, u1);
  if (!Empty() && pv0 < v0) clip(v, 1, v0);
  if (!Empty() && pv1 > v1) clip(v, -1, v1);
}

void PolygonCone::Rekey(int key, double sign) {
  if (all_ || (key == key_ && sign == sign_)) return;
  for (int i = 0; i < count_; ++i) {
    const Point d = Direction(i);
    const double along = d[std::size_t(key)] * sign;
    if (!(along > 1e-12)) {
      *this = All();
      return;
    }
    points_[std::size_t(i)] = {d[std::size_t(kU[key])] / along, d[std::size_t(kV[key])] / along};
  }
  key_ = key;
  sign_ = sign;
}

void PolygonCone::Merge(PolygonCone other) {
  if (all_ || other.Empty()) return;
  if (Empty()) {
    *this = other;
    return;
  }
  other.Rekey(key_, sign_);
  if (other.all_) {
    *this = other;
    return;
  }
  std::array<P2, 2 * kMostPoints> all;
  int n = 0;
  for (int i = 0; i < count_; ++i) all[std::size_t(n++)] = points_[std::size_t(i)];
  for (int i = 0; i < other.count_; ++i) all[std::size_t(n++)] = other.points_[std::size_t(i)];
  std::array<P2, 4 * kMostPoints> hull;
  const int h = ConvexHull(all.data(), n, hull.data());
  if (h < 3) {
    // All on a line: the bounding rectangle, which is never smaller.
    SetPoints(all.data(), n, true);
    return;
  }
  SetPoints(hull.data(), h);
}

void PolygonCone::SetPoints(const std::array<double, 2>* points, int n, bool bound) {
  if (n <= kMostPoints && !bound) {
    count_ = n;
    for (int i = 0; i < n; ++i) points_[std::size_t(i)] = points[i];
    return;
  }
  if (n == 0) {
    count_ = 0;
    return;
  }
  // Too many corners, or none that span an area: the bounding rectangle stands for them,
  // widened by a hair so that it has an inside.
  const auto [u0, u1, v0, v1] = PointBounds(points, n);
  const double pad = 1e-9 * (1 + std::abs(u0) + std::abs(u1) + std::abs(v0) + std::abs(v1));
  points_[0] = {u0 - pad, v0 - pad};
  points_[1] = {u1 + pad, v0 - pad};
  points_[2] = {u1 + pad, v1 + pad};
  points_[3] = {u0 - pad, v1 + pad};
  count_ = 4;
}

bool PolygonCone::Misses(const Point& eye, const Point& lo, const Point& hi) const {
  return Prepare().Misses(eye, lo, hi);
}

PolygonCone::Prepared PolygonCone::Prepare() const {
  Prepared p;
  p.cone_ = this;
  if (all_ || Empty()) return p;
  p.bounds_ = PointBounds(points_.data(), count_);
  // The polygon's winding, from its signed area: three corners close to one line, as cuts
  // leave them, could give either sign.
  const double orientation = TwiceSignedArea(points_.data(), count_);
  if (orientation == 0) {
    p.unknown_ = true;
    return p;
  }
  int edges = 0;
  for (int i = 0; i < count_; ++i) {
    const P2& a = points_[std::size_t(i)];
    const P2& b = points_[std::size_t((i + 1) % count_)];
    if (TooCloseForAnEdge(a, b)) continue;
    // Outward normal of the edge a -> b.
    double nu = b[1] - a[1], nv = a[0] - b[0];
    if (orientation < 0) {
      nu = -nu;
      nv = -nv;
    }
    p.edges_[std::size_t(edges++)] = {nu, nv, nu * a[0] + nv * a[1]};
  }
  p.edgeCount_ = edges;
  return p;
}

bool PolygonCone::Prepared::Misses(const Point& eye, const Point& lo, const Point& hi) const {
  const PolygonCone& cone = *cone_;
  if (cone.all_) return false;
  if (cone.Empty()) return true;
  const int key = cone.key_;
  const double sign = cone.sign_;
  const std::size_t k = std::size_t(key), u = std::size_t(kU[key]), v = std::size_t(kV[key]);
  const double near = std::min((lo[k] - eye[k]) * sign, (hi[k] - eye[k]) * sign);
  if (!(near > 0)) return false;
  // The box's corners as directions: their hull holds the directions of every point of it.
  // A flat box, as a panel is, has only four.
  std::array<P2, 8> q{};
  int corners = 0;
  for (int c = 0; c < 8; ++c) {
    if (((c & 1) && hi[k] == lo[k]) || ((c & 2) && hi[u] == lo[u]) || ((c & 4) && hi[v] == lo[v]))
      continue;
    const double xk = c & 1 ? hi[k] : lo[k], xu = c & 2 ? hi[u] : lo[u], xv = c & 4 ? hi[v] : lo[v];
    const double along = (xk - eye[k]) * sign;
    q[std::size_t(corners++)] = {(xu - eye[u]) / along, (xv - eye[v]) / along};
  }
  const auto [qu0, qu1, qv0, qv1] = PointBounds(q.data(), corners);
  const auto [pu0, pu1, pv0, pv1] = bounds_;
  const double margin =
      1e-9 * (1 + std::max({std::abs(qu0), std::abs(qu1), std::abs(qv0), std::abs(qv1),
                            std::abs(pu0), std::abs(pu1), std::abs(pv0), std::abs(pv1)}));
  if (qu1 < pu0 - margin || qu0 > pu1 + margin || qv1 < pv0 - margin || qv0 > pv1 + margin)
    return true;
  if (unknown_) return false;
  // The polygon's edges: all of the box's directions beyond one of them.
  for (int i = 0; i < edgeCount_; ++i) {
    const auto& [nu, nv, limit] = edges_[std::size_t(i)];
    const double edgeMargin = margin * (std::abs(nu) + std::abs(nv));
    bool beyond = true;
    for (int c = 0; c < corners && beyond; ++c)
      beyond = nu * q[std::size_t(c)][0] + nv * q[std::size_t(c)][1] > limit + edgeMargin;
    if (beyond) return true;
  }
  return false;
}
