#include "engine/visibility/PlaneOcclusion.h"

#include <algorithm>
#include <cmath>

#include "engine/visibility/PlaneAxes.h"
#include "engine/visibility/RectangleCone.h"

namespace {
// How many occluder planes next to the eye, and next to the box, each box is tried against.
constexpr int kPlanesEachEnd = 2;
}  // namespace

Rect2 Shadow(const Box3& box, int a, double c, const std::array<double, 3>& eye) {
  const bool beyondHigh = eye[a] < c;
  const double nearFace = beyondHigh ? box.lo[a] : box.hi[a];
  const double farFace = beyondHigh ? box.hi[a] : box.lo[a];
  const double sNear = (c - eye[a]) / (nearFace - eye[a]);
  const double sFar = (c - eye[a]) / (farFace - eye[a]);
  Rect2 rect;
  const int axes[2] = {kU[a], kV[a]};
  for (int k = 0; k < 2; ++k) {
    const int b = axes[k];
    const double e = eye[b];
    const double v[4] = {e + (box.lo[b] - e) * sNear, e + (box.hi[b] - e) * sNear,
                         e + (box.lo[b] - e) * sFar, e + (box.hi[b] - e) * sFar};
    rect.Lo(k) = std::min(std::min(v[0], v[1]), std::min(v[2], v[3]));
    rect.Hi(k) = std::max(std::max(v[0], v[1]), std::max(v[2], v[3]));
  }
  return rect;
}

// The near clipping plane may cut a plane open close to the eye. Sight lines to a box cross
// the plane within the box's shadow, so that shadow must lie wholly beyond the near plane;
// being flat, it does when its four corners do.
bool BeyondNear(const Rect2& rect, int a, double c, const ViewSetup& view) {
  const auto& n = view.frustum[4];
  const double scale = std::abs(n[0]) + std::abs(n[1]) + std::abs(n[2]) + std::abs(n[3]);
  for (int corner = 0; corner < 4; ++corner) {
    std::array<double, 3> p{};
    p[std::size_t(a)] = c;
    p[std::size_t(kU[a])] = corner & 1 ? rect.u1 : rect.u0;
    p[std::size_t(kV[a])] = corner & 2 ? rect.v1 : rect.v0;
    if (n[0] * p[0] + n[1] * p[1] + n[2] * p[2] + n[3] <= 1e-9 * scale) return false;
  }
  return true;
}

bool NearEye(int axis, double coord, const ViewSetup& view) {
  // Closer than this, the near plane's corners may reach the plane.
  const double clearance = view.nearDistance * view.cornerFactor * 1.01 + 1e-3;
  return std::abs(coord - view.eye[std::size_t(axis)]) < clearance;
}

bool PlaneOcclusion::ShadowCovered(const Box3& whole, const OccluderPlane& plane, bool onePanel) const {
  const Box3 box = Shrunk(whole);
  const int a = plane.Axis();
  const double c = plane.Coord();
  const Rect2 shadow = Shadow(box, a, c, view_.eye);
  if (NearEye(a, c, view_) && !BeyondNear(shadow, a, c, view_)) return false;
  if (plane.Covers(shadow)) return true;
  return onePanel && HiddenPastOpening(box, plane, shadow);
}

// A floor with a hole seen from below, a hole with walls rising round it (the lobby's ceiling
// under the cores, the slab round a shaft): what lies beyond the floor beside the hole can only
// be seen by sight lines that pass the hole and then leave the column above it through its
// walls. The uncovered cells the shadow touches are joined into rectangular openings; for each,
// the box lies beside the column above it, so every sight line to it through that opening
// crosses one of the column's sides, at a height between the floor and the box's far face,
// within the opening's width. The box is hidden when each side it lies beyond is an occluder
// plane that is opaque there, for every opening.
bool PlaneOcclusion::HiddenPastOpening(const Box3& box, const OccluderPlane& plane,
                                   const Rect2& shadow) const {
  std::vector<Rect2>& openings = scratch_.openings;
  if (!plane.UncoveredRects(shadow, openings, scratch_.plane)) return false;
  for (const Rect2& open : openings) {
    // No sight line through this opening comes near the box, or each leaves the column above
    // it through its walls first.
    if (HiddenPastOneOpening(box, plane, open)) continue;
    if (!RectangleCone::Misses(view_.eye, plane.Axis(), plane.Coord(), open, box.lo, box.hi))
      return false;
  }
  return true;
}

bool PlaneOcclusion::HiddenPastOneOpening(const Box3& box, const OccluderPlane& plane,
                                      const Rect2& open) const {
  const auto& eye = view_.eye;
  const int a = plane.Axis();
  const double c = plane.Coord();
  const int axes[2] = {kU[a], kV[a]};
  // A box over the opening itself may be seen straight through it.
  bool beside = false;
  for (int k = 0; k < 2; ++k) {
    const int b = axes[k];
    if (box.hi[b] < open.Lo(k) || box.lo[b] > open.Hi(k))
      beside = true;  // strictly: a panel on the column's side is seen without crossing it
  }
  if (!beside) return false;
  const double farFace = eye[a] < c ? box.hi[a] : box.lo[a];
  for (int k = 0; k < 2; ++k) {
    const int b = axes[k], o = axes[1 - k];
    for (int end = 0; end < 2; ++end) {
      const double side = end == 0 ? open.Lo(k) : open.Hi(k);
      Box3 part = box;  // the part of the box beyond this side
      // Past a side on the eye's own side of it, no sight line through the opening comes
      // back: it moves away from the eye all along.
      if (end == 0) {
        if (box.lo[b] >= side || eye[b] <= side) continue;
        part.hi[b] = std::min(part.hi[b], side);
      } else {
        if (box.hi[b] <= side || eye[b] >= side) continue;
        part.lo[b] = std::max(part.lo[b], side);
      }
      // A panel in the side's plane is that side: it cannot hide itself.
      if (part.lo[b] == part.hi[b]) return false;
      const OccluderPlane* wall = still_.At(b, side);
      if (!wall) return false;
      // Where sight lines can cross this side: its shadow of the part, cut to the column's side.
      Rect2 crossing = Shadow(part, b, side, eye);
      const int ou = kU[b] == o ? 0 : 1;  // which of the wall's coordinates runs along `o`
      double& oLo = crossing.Lo(ou);
      double& oHi = crossing.Hi(ou);
      double& aLo = crossing.Lo(1 - ou);
      double& aHi = crossing.Hi(1 - ou);
      oLo = std::max(oLo, open.Lo(1 - k));
      oHi = std::min(oHi, open.Hi(1 - k));
      aLo = std::max(aLo, std::min(c, farFace));
      aHi = std::min(aHi, std::max(c, farFace));
      if (oLo >= oHi || aLo >= aHi) continue;  // no sight line crosses it
      if (NearEye(b, side, view_) && !BeyondNear(crossing, b, side, view_)) return false;
      if (wall->Covers(crossing)) continue;
      // A door in the side: what its sight lines cannot reach stays hidden.
      std::vector<Rect2>& doors = scratch_.doors;
      if (!wall->UncoveredRects(crossing, doors, scratch_.plane)) return false;
      for (const Rect2& door : doors)
        if (!RectangleCone::Misses(eye, b, side, door, part.lo, part.hi)) return false;
    }
  }
  return true;
}

bool PlaneOcclusion::Hidden(const Box3& box, std::uint8_t flatLo, std::uint8_t flatHi, bool onePanel,
                        bool stillPlanes) const {
  const auto& eye = view_.eye;
  auto covers = [&](const OccluderPlane& plane) { return ShadowCovered(box, plane, onePanel); };
  // The moving groups' few planes first: when they are near the eye they hide the most.
  for (const OccluderPlane& plane : moving_.planes) {
    const int a = plane.Axis();
    const double c = plane.Coord();
    const std::uint8_t bit = std::uint8_t(1u << a);
    const bool between =
        c >= eye[a] + kBeside
            ? (c < box.lo[a] || (c == box.lo[a] && !(flatLo & bit)))
            : c <= eye[a] - kBeside && (c > box.hi[a] || (c == box.hi[a] && !(flatHi & bit)));
    if (between && covers(plane)) return true;
  }
  if (!stillPlanes) return false;
  for (int a = 0; a < 3; ++a) {
    const auto& planes = still_.byAxis[std::size_t(a)];
    if (planes.empty()) continue;
    long begin, end;  // candidate planes [begin, end), between the eye and the box
    const std::uint8_t bit = std::uint8_t(1u << a);
    if (box.lo[a] > eye[a] + kBeside) {
      begin = long(std::lower_bound(planes.begin(), planes.end(), eye[a] + kBeside, ByCoord) -
                   planes.begin());
      end = long(std::lower_bound(planes.begin(), planes.end(), box.lo[a], ByCoord) - planes.begin());
      if (end < long(planes.size()) && planes[std::size_t(end)].Coord() == box.lo[a] && !(flatLo & bit))
        ++end;
    } else if (box.hi[a] < eye[a] - kBeside) {
      begin = long(std::lower_bound(planes.begin(), planes.end(), box.hi[a], ByCoord) - planes.begin());
      if (begin < long(planes.size()) && planes[std::size_t(begin)].Coord() == box.hi[a] &&
          (flatHi & bit))
        ++begin;
      end = long(std::lower_bound(planes.begin(), planes.end(), eye[a] - kBeside, ByCoord) -
                 planes.begin());
      if (end < long(planes.size()) && planes[std::size_t(end)].Coord() <= eye[a] - kBeside) ++end;
    } else {
      continue;
    }
    if (begin >= end) continue;
    for (long i = begin; i < end; ++i) {
      // Both ends of the run: the planes next to the eye and those next to the box.
      if (i >= begin + kPlanesEachEnd && i < end - kPlanesEachEnd) {
        i = end - kPlanesEachEnd - 1;
        continue;
      }
      if (covers(planes[std::size_t(i)])) return true;
    }
  }
  return false;
}
