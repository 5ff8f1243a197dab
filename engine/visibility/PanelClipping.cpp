#include "engine/visibility/PanelClipping.h"

#include <algorithm>
#include <cmath>

#include "engine/visibility/PixelCoverage.h"
#include "engine/visibility/PlaneAxes.h"
#include "engine/visibility/PlanePoints.h"

void MergeParts(PanelPart& into, const PanelPart& add) {
  using P2 = std::array<double, 2>;
  std::array<P2, 2 * PanelPart::kMostPoints> all{};
  int n = 0;
  for (int i = 0; i < into.count; ++i) all[std::size_t(n++)] = into.points[std::size_t(i)];
  for (int i = 0; i < add.count; ++i) all[std::size_t(n++)] = add.points[std::size_t(i)];
  std::array<P2, 4 * PanelPart::kMostPoints> hull{};
  const int h = ConvexHull(all.data(), n, hull.data());
  if (h <= PanelPart::kMostPoints && h >= 3) {
    into.count = h;
    std::copy(hull.begin(), hull.begin() + h, into.points.begin());
    return;
  }
  const auto [u0, u1, v0, v1] = PointBounds(all.data(), n);
  into.count = 4;
  into.points[0] = {u0, v0};
  into.points[1] = {u1, v0};
  into.points[2] = {u1, v1};
  into.points[3] = {u0, v1};
}

int DropStraightCorners(PanelPart& part) {
  // Off the line by less than this share of the span between the neighbours: far less than
  // the pixel the parts are widened by, at any distance the view reaches.
  constexpr double kStraight = 1e-9;
  int n = part.count;
  for (int i = 0; i < n && n > 3;) {
    const auto& a = part.points[std::size_t((i + n - 1) % n)];
    const auto& b = part.points[std::size_t(i)];
    const auto& c = part.points[std::size_t((i + 1) % n)];
    const double cross = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    const double span2 = (c[0] - a[0]) * (c[0] - a[0]) + (c[1] - a[1]) * (c[1] - a[1]);
    // |cross| / span is b's distance from the line through a and c.
    if (cross * cross <= kStraight * kStraight * span2 * span2) {
      std::copy(part.points.begin() + i + 1, part.points.begin() + n, part.points.begin() + i);
      --n;
      if (i > 0) --i;  // the corner before may now lie in line too
    } else {
      ++i;
    }
  }
  part.count = n;
  return n;
}

bool ReachesNearPlane(const PanelPart& part, const ViewSetup& view) {
  const std::size_t a = std::size_t(part.axis), u = std::size_t(kU[part.axis]),
                    v = std::size_t(kV[part.axis]);
  // A hair short of it counts: the part's corners were worked out in double precision, the
  // clipper works in float.
  const double reach = view.nearDistance * 1.01;
  for (int k = 0; k < part.count; ++k) {
    std::array<double, 3> p{};
    p[a] = part.coord;
    p[u] = part.points[std::size_t(k)][0];
    p[v] = part.points[std::size_t(k)][1];
    double depth = 0;
    for (std::size_t m = 0; m < 3; ++m) depth += (p[m] - view.eye[m]) * view.forward[m];
    if (depth < reach) return true;
  }
  return false;
}

double PixelTilt(const std::array<double, 3>& n, const ViewSetup& view, double pixels) {
  double ns = 0, nu = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    ns += n[k] * view.side[k];
    nu += n[k] * view.upward[k];
  }
  return pixels * std::hypot(ns * view.pixelX, nu * view.pixelY);
}

int CutPart(PanelPart& part, const std::array<double, 3>& n, const std::array<double, 3>& eye) {
  const std::size_t a = std::size_t(part.axis), u = std::size_t(kU[part.axis]),
                    v = std::size_t(kV[part.axis]);
  // On the part's plane, n . (P - eye) is A u + B v + C.
  const double A = n[u], B = n[v], C = n[a] * (part.coord - eye[a]) - n[u] * eye[u] - n[v] * eye[v];
  std::array<double, PanelPart::kMostPoints> sides;
  bool all = true;
  for (int j = 0; j < part.count; ++j) {
    const auto& p = part.points[std::size_t(j)];
    sides[std::size_t(j)] = A * p[0] + B * p[1] + C;
    all = all && sides[std::size_t(j)] >= 0;
  }
  if (all) return part.count;  // wholly on the kept side: nothing to cut
  std::array<std::array<double, 2>, PanelPart::kMostPoints> kept;
  int k = 0;
  for (int j = 0; j < part.count; ++j) {
    const auto& p = part.points[std::size_t(j)];
    const auto& q = part.points[std::size_t((j + 1) % part.count)];
    const double sp = sides[std::size_t(j)], sq = sides[std::size_t((j + 1) % part.count)];
    const bool cross = (sp >= 0) != (sq >= 0);
    if (k + int(sp >= 0) + int(cross) > PanelPart::kMostPoints) return -1;
    if (sp >= 0) kept[std::size_t(k++)] = p;
    if (cross) {
      const double t = sp / (sp - sq);
      kept[std::size_t(k++)] = {p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])};
    }
  }
  part.count = k;
  std::copy(kept.begin(), kept.begin() + k, part.points.begin());
  return k;
}

int CutToView(PanelPart& part, const ViewSetup& view) {
  // The outermost pixel centres lie half a pixel inside the screen's edges; the sides are
  // taken a pixel beyond those edges. A direction f + a side + b upward lies within |a| <= ax
  // and |b| <= by.
  const double ax = (0.5 * view.width + 1.0) * view.pixelX;
  const double by = (0.5 * view.height + 1.0) * view.pixelY;
  std::array<std::array<double, 3>, 4> sides{};
  for (std::size_t k = 0; k < 3; ++k) {
    sides[0][k] = ax * view.forward[k] + view.side[k];
    sides[1][k] = ax * view.forward[k] - view.side[k];
    sides[2][k] = by * view.forward[k] + view.upward[k];
    sides[3][k] = by * view.forward[k] - view.upward[k];
  }
  for (const auto& n : sides) {
    const int k = CutPart(part, n, view.eye);
    if (k >= 0 && k < 3) return k;  // at -1 the part stays as it was, which holds all it could
  }
  return part.count;
}

PanelPart WholePart(const Box3& flat) {
  int a = 0;
  while (a < 2 && flat.lo[std::size_t(a)] != flat.hi[std::size_t(a)]) ++a;
  const std::size_t u = std::size_t(kU[a]), v = std::size_t(kV[a]);
  PanelPart part;
  part.axis = a;
  part.coord = flat.lo[std::size_t(a)];
  part.count = 4;
  part.points[0] = {flat.lo[u], flat.lo[v]};
  part.points[1] = {flat.hi[u], flat.lo[v]};
  part.points[2] = {flat.hi[u], flat.hi[v]};
  part.points[3] = {flat.lo[u], flat.hi[v]};
  part.panelArea = (flat.hi[u] - flat.lo[u]) * (flat.hi[v] - flat.lo[v]);
  return part;
}

Box3 PartBounds(const PanelPart& part) {
  const std::size_t a = std::size_t(part.axis), u = std::size_t(kU[part.axis]),
                    v = std::size_t(kV[part.axis]);
  const auto [u0, u1, v0, v1] = PointBounds(part.points.data(), part.count);
  Box3 box;
  box.lo[a] = box.hi[a] = part.coord;
  box.lo[u] = u0;
  box.hi[u] = u1;
  box.lo[v] = v0;
  box.hi[v] = v1;
  return box;
}

double PartArea(const PanelPart& part) {
  return std::abs(TwiceSignedArea(part.points.data(), part.count)) / 2;
}

void SettleParts(const ViewSetup& view, std::vector<PanelPart>& parts,
                 std::vector<PanelHit>& out) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    PanelHit& hit = out[i];
    if (hit.clip >= 0) {
      PanelPart& clip = parts[std::size_t(hit.clip)];
      DropStraightCorners(clip);
      if (!MayCoverAPixel(PartBounds(clip), view)) continue;
      if (PartArea(clip) >= kWorthClipping * clip.panelArea || ReachesNearPlane(clip, view)) hit.clip = -1;
    }
    out[kept++] = hit;
  }
  out.resize(kept);
}

bool PanelClipper::Clip(const PolygonCone& cone, int index, std::size_t coneCount,
                        std::uint32_t stamp, int axis, double coord, const Rect2& part,
                        const ViewSetup& view, PanelPart& out) {
  if (edges_.size() < coneCount) edges_.resize(coneCount);
  ConeEdges& edges = edges_[std::size_t(index)];
  if (edges.stamp != stamp) {
    edges.stamp = stamp;
    edges.count = cone.EdgeNormals(edges.normals);
    // Tilted outwards by what moves the edge a pixel on the screen, so that no pixel centre
    // near it is lost to rounding: n . (f + a side + b upward) grows by n . side per unit of
    // a, which is a pixel in pixelX.
    constexpr double kPixels = 1.0;
    for (int i = 0; i < edges.count; ++i) {
      auto& n = edges.normals[std::size_t(i)];
      const double tilt = PixelTilt(n, view, kPixels);
      for (std::size_t k = 0; k < 3; ++k) n[k] += tilt * view.forward[k];
    }
  }
  out.axis = axis;
  out.coord = coord;
  auto whole = [&] {
    out.count = 4;
    out.points[0] = {part.u0, part.v0};
    out.points[1] = {part.u1, part.v0};
    out.points[2] = {part.u1, part.v1};
    out.points[3] = {part.u0, part.v1};
  };
  whole();
  for (int i = 0; i < edges.count; ++i) {
    const int k = CutPart(out, edges.normals[std::size_t(i)], view.eye);
    if (k < 0) {
      // Each cut of a convex part adds at most one corner, so this takes a part that rounding
      // has bent out of shape: the whole face part stands for it, which holds all it could.
      whole();
      return true;
    }
    if (k < 3) return false;
  }
  return CutToView(out, view) >= 3;
}
