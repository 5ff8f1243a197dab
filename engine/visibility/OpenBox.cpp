#include "engine/visibility/OpenBox.h"

#include <algorithm>

#include "engine/visibility/PlaneAxes.h"
#include "engine/visibility/PlanePoints.h"
#include "engine/visibility/PlaneOcclusion.h"

namespace {
Rect2 SideOf(const Box3& box, int axis) {
  return {box.lo[std::size_t(kU[axis])], box.hi[std::size_t(kU[axis])],
          box.lo[std::size_t(kV[axis])], box.hi[std::size_t(kV[axis])]};
}
const OccluderPlane* PlaneAt(const MovingPlanes& moving, int axis, double coord) {
  for (const OccluderPlane& plane : moving.planes)
    if (plane.Axis() == axis && plane.Coord() == coord) return &plane;
  return nullptr;
}
double Dot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
}  // namespace

bool OpenBox::Build(const MovingPlanes& moving, const ViewSetup& view) {
  view_ = view;
  if (moving.planes.empty()) return false;
  // Along each axis the box runs between the outermost planes; where an axis has planes at
  // one place only, from there to the groups' bounds on the other side, which is open.
  std::array<double, 3> lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
  for (const OccluderPlane& plane : moving.planes) {
    const std::size_t a = std::size_t(plane.Axis());
    lo[a] = std::min(lo[a], plane.Coord());
    hi[a] = std::max(hi[a], plane.Coord());
  }
  int open = -1;
  for (int a = 0; a < 3; ++a) {
    const std::size_t ai = std::size_t(a);
    if (lo[ai] > hi[ai]) return false;  // no side across this axis at all
    box_.lo[ai] = lo[ai];
    box_.hi[ai] = hi[ai];
    if (lo[ai] < hi[ai]) continue;
    if (open >= 0) return false;
    open = a;
    openHigh_ = lo[ai] == moving.box.lo[ai];
    if (openHigh_)
      box_.hi[ai] = moving.box.hi[ai];
    else if (hi[ai] == moving.box.hi[ai])
      box_.lo[ai] = moving.box.lo[ai];
    else
      return false;
    if (box_.lo[ai] >= box_.hi[ai]) return false;
  }
  if (open < 0) return false;  // closed all round: each side hides what it can on its own
  open_ = open;
  const std::size_t o = std::size_t(open), u = std::size_t(kU[open]), v = std::size_t(kV[open]);
  side_ = openHigh_ ? box_.hi[o] : box_.lo[o];
  const double fromSide = view.eye[o] - side_;
  if (openHigh_ ? fromSide <= kBeside : fromSide >= -kBeside) return false;
  // The five closed sides must be opaque all over.
  for (int a = 0; a < 3; ++a)
    for (int end = 0; end < 2; ++end) {
      if (a == open && end == (openHigh_ ? 1 : 0)) continue;
      const OccluderPlane* plane =
          PlaneAt(moving, a, end == 0 ? box_.lo[std::size_t(a)] : box_.hi[std::size_t(a)]);
      if (!plane || !plane->Covers(SideOf(box_, a))) return false;
    }
  // Sight lines through the open side must enter the box beyond the near plane.
  const Rect2 opening = SideOf(box_, open);
  if (NearEye(open, side_, view) && !BeyondNear(opening, open, side_, view)) return false;

  // The open side's corners in turn round it, and the planes through the eye and each edge.
  std::array<std::array<double, 3>, 4> corner{};
  std::array<double, 3> centre{};
  for (std::size_t k = 0; k < 4; ++k) {
    corner[k][o] = side_;
    corner[k][u] = (k == 1 || k == 2 ? opening.u1 : opening.u0) - view.eye[u];
    corner[k][v] = (k >= 2 ? opening.v1 : opening.v0) - view.eye[v];
    corner[k][o] -= view.eye[o];
    for (std::size_t i = 0; i < 3; ++i) centre[i] += corner[k][i] / 4;
  }
  constexpr double kPixels = 2.0;
  for (std::size_t k = 0; k < 4; ++k) {
    const auto& p = corner[k];
    const auto& q = corner[(k + 1) % 4];
    Normal n = {p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
    if (Dot(n, centre) < 0)
      for (double& c : n) c = -c;
    const double tilt = PixelTilt(n, view, kPixels);
    for (std::size_t i = 0; i < 3; ++i) {
      edges_[k][0][i] = n[i] + tilt * view.forward[i];
      edges_[k][1][i] = -n[i] + tilt * view.forward[i];
    }
  }
  return true;
}

int OpenBox::Hide(int axis, double coord, const std::array<double, 2>* points, int count,
                  std::array<PanelPart, 4>& strips) const {
  if (count < 3 || count > PanelPart::kMostPoints) return -1;
  const std::size_t a = std::size_t(axis), u = std::size_t(kU[axis]), v = std::size_t(kV[axis]);
  Box3 whole;
  whole.lo[a] = whole.hi[a] = coord;
  const Rect2 extent = PointBounds(points, count);
  whole.lo[u] = extent.u0;
  whole.hi[u] = extent.u1;
  whole.lo[v] = extent.v0;
  whole.hi[v] = extent.v1;
  // Shrunk by a hair, as boxes are for every shadow: what only touches a side is not beyond it.
  const Box3 region = Shrunk(whole);
  const std::size_t o = std::size_t(open_);
  // Wholly on the box's side of the open side's plane, so that every sight line to it crosses
  // that plane; and wholly beyond a closed side, outside the box.
  if (openHigh_ ? region.hi[o] >= side_ : region.lo[o] <= side_) return -1;
  bool outside = false;
  for (std::size_t b = 0; b < 3 && !outside; ++b) {
    if (b == o)
      outside = openHigh_ ? region.hi[b] < box_.lo[b] : region.lo[b] > box_.hi[b];
    else
      outside = region.hi[b] < box_.lo[b] || region.lo[b] > box_.hi[b];
  }
  if (!outside) return -1;
  // Every sight line to it crosses the open side, or passes within two pixels of an edge of
  // it: each corner lies within the cone through the open side widened by two pixels. Those
  // that cross it enter the box, and leave it through a closed side before they reach the
  // region; the others are the strips'.
  const auto& eye = view_.eye;
  for (int i = 0; i < count; ++i) {
    std::array<double, 3> d{};
    d[a] = coord - eye[a];
    d[u] = std::clamp(points[i][0], region.lo[u], region.hi[u]) - eye[u];
    d[v] = std::clamp(points[i][1], region.lo[v], region.hi[v]) - eye[v];
    for (const auto& edge : edges_)
      if (Dot(edge[0], d) < 0) return -1;
  }
  int kept = 0;
  for (const auto& edge : edges_) {
    PanelPart& strip = strips[std::size_t(kept)];
    strip.axis = axis;
    strip.coord = coord;
    strip.count = count;
    std::copy(points, points + count, strip.points.begin());
    int corners = CutPart(strip, edge[0], eye);
    if (corners >= 3) corners = CutPart(strip, edge[1], eye);
    if (corners < 0) return -1;  // too many corners to tell
    if (corners >= 3) ++kept;
  }
  return kept;
}
