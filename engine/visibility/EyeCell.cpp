#include "engine/visibility/EyeCell.h"

#include <algorithm>
#include <cmath>

#include "engine/visibility/PlaneAxes.h"
#include "engine/visibility/PlaneOcclusion.h"

bool EyeCell::Build(const ViewSetup& view, const StillPlanes& still, const MovingPlanes& moving,
                    bool movingOnly, FrameScratch& scratch) {
  const auto& eye = view.eye;
  openings_.clear();
  sides_.clear();
  // Riding in the car, its own walls close the cell, whatever slabs the shaft passes: the
  // moving groups' planes alone, with the side that has none (the car's open door) open where
  // their panels end. Elsewhere the nearest still plane on each side.
  std::array<std::array<const OccluderPlane*, 2>, 3> sides{};
  bool inMoving = !moving.planes.empty();
  for (std::size_t a = 0; a < 3 && inMoving; ++a)
    inMoving = eye[a] > moving.box.lo[a] + kBeside && eye[a] < moving.box.hi[a] - kBeside;
  if (movingOnly && !inMoving) return false;
  if (inMoving) {
    for (const OccluderPlane& plane : moving.planes) {
      const int a = plane.Axis();
      const OccluderPlane*& lo = sides[std::size_t(a)][0];
      const OccluderPlane*& hi = sides[std::size_t(a)][1];
      if (plane.Coord() < eye[a] - kBeside && (!lo || plane.Coord() > lo->Coord())) lo = &plane;
      if (plane.Coord() > eye[a] + kBeside && (!hi || plane.Coord() < hi->Coord())) hi = &plane;
    }
  } else {
    for (int a = 0; a < 3; ++a) {
      const auto& planes = still.byAxis[std::size_t(a)];
      const auto above = std::lower_bound(planes.begin(), planes.end(), eye[a] + kBeside, ByCoord);
      if (above != planes.end()) sides[std::size_t(a)][1] = &*above;
      const auto below = std::lower_bound(planes.begin(), planes.end(), eye[a] - kBeside, ByCoord);
      if (below != planes.begin()) sides[std::size_t(a)][0] = &*std::prev(below);
      if (!sides[std::size_t(a)][0] || !sides[std::size_t(a)][1]) return false;
    }
  }
  for (std::size_t a = 0; a < 3; ++a) {
    cell_.lo[a] = sides[a][0] ? sides[a][0]->Coord() : moving.box.lo[a];
    cell_.hi[a] = sides[a][1] ? sides[a][1]->Coord() : moving.box.hi[a];
  }
  // Each face's openings: the uncovered cells of its plane within it, or the whole face where
  // it has no plane, where they cannot be told, or where the near plane may cut the face.
  // A cell with more openings than this is mostly open: looking up the shaft from the lobby,
  // twelve of them cost 2.5 ms of cone tests a frame and hid nothing.
  constexpr std::size_t kMostOpenings = 4;
  std::vector<Rect2>& openings = scratch.openings;
  for (int a = 0; a < 3; ++a)
    for (int end = 0; end < 2; ++end) {
      const OccluderPlane* plane = sides[std::size_t(a)][std::size_t(end)];
      const double coord = end == 0 ? cell_.lo[std::size_t(a)] : cell_.hi[std::size_t(a)];
      const int u = kU[a], v = kV[a];
      const Rect2 face = {cell_.lo[std::size_t(u)], cell_.hi[std::size_t(u)],
                          cell_.lo[std::size_t(v)], cell_.hi[std::size_t(v)]};
      const bool cut = NearEye(a, coord, view);
      if (plane && !cut && plane->Covers(face)) continue;
      if (!plane || cut || !plane->UncoveredRects(face, openings, scratch.plane))
        openings.assign(1, face);
      for (const Rect2& open : openings) {
        if (openings_.size() == kMostOpenings) return false;
        openings_.emplace_back(view.eye, a, coord, open);
        sides_.push_back(SidesOf(view, a, coord, openings_.back()));
      }
    }
  return true;
}

bool EyeCell::Hides(const Box3& whole, bool onePanel) const {
  // A single panel is shrunk by a hair, as for the shadows: a wall that only touches the
  // cell's edge, beside the car's door, lies outside it. Not a subtree's box: it may hold a
  // panel of the cell's own faces, which only touches the cell from outside.
  const Box3 box = onePanel ? Shrunk(whole) : whole;
  bool outside = false;
  for (std::size_t a = 0; a < 3 && !outside; ++a)
    outside = box.hi[a] < cell_.lo[a] || box.lo[a] > cell_.hi[a];
  if (!outside) return false;  // a panel of the cell's own walls lies on it
  for (const auto& open : openings_)
    if (!open.Misses(box.lo, box.hi)) return false;
  return true;
}

EyeCell::OpeningSides EyeCell::SidesOf(const ViewSetup& view, int a, double coord,
                                       const RectangleCone& cone) {
  OpeningSides sides;
  if (std::abs(coord - view.eye[std::size_t(a)]) < kBeside) return sides;
  std::array<double, 3> centre{};
  for (const auto& ray : cone.Rays())
    for (std::size_t k = 0; k < 3; ++k) centre[k] += ray[k];
  for (std::array<double, 3> n : cone.Sides()) {
    // An edge of no length: the other three bound the cone.
    if (n[0] * centre[0] + n[1] * centre[1] + n[2] * centre[2] == 0) continue;
    const double tilt = PixelTilt(n, view, 1.0);
    for (std::size_t k = 0; k < 3; ++k) n[k] += tilt * view.forward[k];
    sides.normals[std::size_t(sides.count++)] = n;
  }
  return sides;
}

bool EyeCell::CutToOpenings(const Box3& panel, const ViewSetup& view, PanelPart& part) const {
  const Box3 box = Shrunk(panel);
  bool outside = false;
  for (std::size_t a = 0; a < 3 && !outside; ++a)
    outside = box.hi[a] < cell_.lo[a] || box.lo[a] > cell_.hi[a];
  if (!outside) return true;
  // Through several openings, the part grows to hold what each of them shows.
  PanelPart all;
  bool any = false;
  for (const OpeningSides& sides : sides_) {
    PanelPart through = part;
    bool kept = true;
    for (int i = 0; i < sides.count && kept; ++i) {
      const int k = CutPart(through, sides.normals[std::size_t(i)], view.eye);
      if (k < 0) through = part;  // bent out of shape by rounding: all of it stands
      else kept = k >= 3;
    }
    if (!kept) continue;
    if (!any) all = through;
    else MergeParts(all, through);
    any = true;
  }
  if (!any) return false;
  const double area = part.panelArea;
  part = all;
  part.panelArea = area;
  return true;
}
