#include "engine/visibility/CornerOcclusion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/visibility/PanelGeometry.h"
#include "engine/visibility/PlaneAxes.h"
#include "engine/visibility/PlaneOcclusion.h"
#include "engine/visibility/PlanePoints.h"

namespace {
using V3 = std::array<double, 3>;

// Pixels that a panel's picture may reach, judged from its size and distance, below which it
// is not worth the tests: its hidden fragments cost less than the tests of the many.
constexpr double kLeastPixels = 4096;
// A shadow's corner this close to the line where the two planes meet lies on it: the corners
// of the cut that lie on the parting plane are cast onto the line, up to rounding.
constexpr double kOnLine = 1e-9;
// Square units of a plane: less of a shadow than this within an opening is rounding.
constexpr double kSliver = 1e-9;

using PlaneIt = std::vector<OccluderPlane>::const_iterator;

// The planes across `a` that lie between the eye and the box, the box beyond them or touching
// them (but not in one of them, when flat across `a`), as [first, end); `towardsEye`: whether
// the coordinate grows from the box to the eye.
bool PlaneRange(const StillPlanes& still, const Box3& box, int a, const V3& eye, PlaneIt& first,
                PlaneIt& end, bool& towardsEye) {
  const auto& planes = still.byAxis[std::size_t(a)];
  const std::size_t k = std::size_t(a);
  const bool flat = box.lo[k] == box.hi[k];
  auto atLeast = [&](double v) { return std::lower_bound(planes.begin(), planes.end(), v, ByCoord); };
  auto above = [&](double v) {
    return std::upper_bound(planes.begin(), planes.end(), v,
                            [](double x, const OccluderPlane& p) { return x < p.Coord(); });
  };
  if (eye[k] > box.hi[k] + kBeside) {
    first = flat ? above(box.hi[k]) : atLeast(box.hi[k]);
    end = atLeast(eye[k] - kBeside);
    towardsEye = true;
  } else if (eye[k] < box.lo[k] - kBeside) {
    first = above(eye[k] + kBeside);
    end = flat ? atLeast(box.lo[k]) : above(box.lo[k]);
    towardsEye = false;
  } else {
    return false;
  }
  return first < end;
}

// Up to two of those planes: the one nearest the box and the one nearest the eye.
int PlanesBetween(const StillPlanes& still, const Box3& box, int a, const V3& eye,
                  std::array<const OccluderPlane*, 2>& out) {
  PlaneIt first, end;
  bool towardsEye = false;
  if (!PlaneRange(still, box, a, eye, first, end, towardsEye)) return 0;
  const OccluderPlane* nearBox = towardsEye ? &*first : &*(end - 1);
  const OccluderPlane* nearEye = towardsEye ? &*(end - 1) : &*first;
  out[0] = nearBox;
  if (nearEye == nearBox) return 1;
  out[1] = nearEye;
  return 2;
}

// Whether any of the convex polygon lies within the rectangle, more than a sliver that
// rounding makes.
bool Overlaps(const std::array<double, 2>* points, int count, const Rect2& r) {
  using P2 = std::array<double, 2>;
  std::array<P2, PanelPart::kMostPoints + 4> a{}, b{};
  int n = count;
  std::copy(points, points + count, a.begin());
  for (int side = 0; side < 4 && n >= 3; ++side) {
    const int k = side / 2;  // coordinate
    const bool low = side % 2 == 0;
    const double bound = low ? r.Lo(k) : r.Hi(k);
    auto inside = [&](const P2& p) { return low ? p[std::size_t(k)] >= bound : p[std::size_t(k)] <= bound; };
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const P2& p = a[std::size_t(i)];
      const P2& q = a[std::size_t((i + 1) % n)];
      if (inside(p)) b[std::size_t(m++)] = p;
      if (inside(p) != inside(q)) {
        const double t = (bound - p[std::size_t(k)]) / (q[std::size_t(k)] - p[std::size_t(k)]);
        b[std::size_t(m++)] = {p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])};
      }
    }
    n = m;
    std::copy(b.begin(), b.begin() + m, a.begin());
  }
  return n >= 3 && std::abs(TwiceSignedArea(a.data(), n)) > 2 * kSliver;
}

struct Frame {
  const ViewSetup& view;
  const StillPlanes& still;
  FrameScratch& scratch;
};

bool ShadowCovered(const PanelPart& part, const OccluderPlane& plane, int lineAxis,
                   double lineCoord, const Frame& f, bool pastOpenings);

// Whether what of the part is seen through the opening `open` of `plane` hides behind another
// plane: the part cut to the sight lines through the opening, and its shadow on the planes
// between it and the eye (a hole in a roof, seen past the facade that rises beside it).
bool HiddenPastOpening(const PanelPart& part, const OccluderPlane& plane, const Rect2& open,
                       const Frame& f) {
  const std::size_t a = std::size_t(plane.Axis());
  const int axes[2] = {kU[a], kV[a]};
  const V3& eye = f.view.eye;
  V3 centre{};
  centre[a] = plane.Coord();
  centre[std::size_t(axes[0])] = (open.u0 + open.u1) / 2;
  centre[std::size_t(axes[1])] = (open.v0 + open.v1) / 2;
  PanelPart seen = part;
  for (int side = 0; side < 4; ++side) {
    const int k = side / 2;
    // The plane through the eye and the opening's side along the other coordinate.
    V3 on = centre;
    on[std::size_t(axes[k])] = side % 2 == 0 ? open.Lo(k) : open.Hi(k);
    on[std::size_t(axes[1 - k])] = eye[std::size_t(axes[1 - k])];
    V3 along{};
    along[std::size_t(axes[1 - k])] = 1;
    const V3 d{on[0] - eye[0], on[1] - eye[1], on[2] - eye[2]};
    V3 n{along[1] * d[2] - along[2] * d[1], along[2] * d[0] - along[0] * d[2],
         along[0] * d[1] - along[1] * d[0]};
    double inward = 0;
    for (std::size_t m = 0; m < 3; ++m) inward += n[m] * (centre[m] - eye[m]);
    if (inward < 0) n = {-n[0], -n[1], -n[2]};
    const int corners = CutPart(seen, n, eye);
    if (corners < 0) return false;
    if (corners < 3) return true;  // no sight line through the opening meets the part
  }
  const Box3 bounds = PartBounds(seen);
  // The planes nearest the eye first: the facade beside the hole, not the walls below it.
  constexpr long kMostTried = 8;
  for (int b = 0; b < 3; ++b) {
    PlaneIt first, end;
    bool towardsEye = false;
    if (!PlaneRange(f.still, bounds, b, eye, first, end, towardsEye)) continue;
    const long count = std::min(kMostTried, long(end - first));
    for (long i = 0; i < count; ++i) {
      const OccluderPlane& other = towardsEye ? *(end - 1 - i) : *(first + i);
      if (&other != &plane && ShadowCovered(seen, other, -1, 0, f, false)) return true;
    }
  }
  return false;
}

// Whether every sight line to the part crosses `plane` within its opaque part, drawn beyond
// the near plane, or, `pastOpenings`, through openings beyond which another plane hides it.
// The shadow's coordinate along `lineAxis` within a hair of `lineCoord` is taken as on it.
bool ShadowCovered(const PanelPart& part, const OccluderPlane& plane, int lineAxis,
                   double lineCoord, const Frame& f, bool pastOpenings) {
  const ViewSetup& view = f.view;
  const std::size_t a = std::size_t(plane.Axis());
  const double c = plane.Coord();
  const V3& eye = view.eye;
  const double toPlane = c - eye[a];
  if (std::abs(toPlane) <= kBeside) return false;
  const std::size_t pa = std::size_t(part.axis), pu = std::size_t(kU[part.axis]),
                    pv = std::size_t(kV[part.axis]);
  const int axes[2] = {kU[a], kV[a]};
  std::array<std::array<double, 2>, PanelPart::kMostPoints> shadow{};
  for (int k = 0; k < part.count; ++k) {
    V3 p{};
    p[pa] = part.coord;
    p[pu] = part.points[std::size_t(k)][0];
    p[pv] = part.points[std::size_t(k)][1];
    const double toPoint = p[a] - eye[a];
    // The point lies beyond the plane, or in it, seen from the eye.
    if ((toPoint > 0) != (toPlane > 0) || std::abs(toPoint) < std::abs(toPlane)) return false;
    const double t = toPlane / toPoint;
    for (int m = 0; m < 2; ++m) {
      const std::size_t b = std::size_t(axes[m]);
      double at = eye[b] + t * (p[b] - eye[b]);
      if (axes[m] == lineAxis && std::abs(at - lineCoord) <= kOnLine * (1.0 + std::abs(lineCoord)))
        at = lineCoord;
      shadow[std::size_t(k)][std::size_t(m)] = at;
    }
  }
  const Rect2 bounds = PointBounds(shadow.data(), part.count);
  if (NearEye(int(a), c, view) && !BeyondNear(bounds, int(a), c, view)) return false;
  if (plane.Covers(bounds)) return true;
  // A slanted shadow's bounds reach past it: only the openings it meets count.
  std::vector<Rect2>& openings = pastOpenings ? f.scratch.openings : f.scratch.doors;
  plane.OpeningsIn(bounds, openings, f.scratch.plane);
  for (std::size_t i = 0; i < openings.size(); ++i) {
    const Rect2 open = openings[i];
    if (!Overlaps(shadow.data(), part.count, open)) continue;
    if (!pastOpenings || !HiddenPastOpening(part, plane, open, f)) return false;
  }
  return true;
}

}  // namespace

CornerOcclusion::Verdict CornerOcclusion::Test(const Box3& box, const OccluderPlane& one,
                                               const OccluderPlane& other, const ViewSetup& view,
                                               const StillPlanes& still, FrameScratch& scratch,
                                               PanelPart& kept) {
  const Frame f{view, still, scratch};
  const int a1 = one.Axis(), a2 = other.Axis();
  if (a1 == a2) return Verdict::Shows;
  const std::size_t a3 = std::size_t(3 - a1 - a2);
  const V3& eye = view.eye;
  // The parting plane holds the eye and the line where the planes meet, which runs along a3:
  // its normal is a3's axis crossed with the way from the eye to the line.
  V3 toLine{};
  toLine[std::size_t(a1)] = one.Coord() - eye[std::size_t(a1)];
  toLine[std::size_t(a2)] = other.Coord() - eye[std::size_t(a2)];
  V3 axis{};
  axis[a3] = 1;
  const V3 n{axis[1] * toLine[2] - axis[2] * toLine[1], axis[2] * toLine[0] - axis[0] * toLine[2],
             axis[0] * toLine[1] - axis[1] * toLine[0]};
  const PanelPart whole = WholePart(Shrunk(box));
  bool hidden[2] = {false, false};
  for (int s = 0; s < 2; ++s) {
    const double sign = s == 0 ? 1.0 : -1.0;
    PanelPart part = whole;
    const int corners = CutPart(part, {sign * n[0], sign * n[1], sign * n[2]}, eye);
    if (corners < 0) return Verdict::Shows;
    hidden[s] = corners < 3 || ShadowCovered(part, one, a2, other.Coord(), f, true) ||
                ShadowCovered(part, other, a1, one.Coord(), f, true);
  }
  if (hidden[0] && hidden[1]) return Verdict::Hidden;
  if (!hidden[0] && !hidden[1]) return Verdict::Shows;
  // The side that may show, its edge on the parting plane moved out by a pixel on the screen,
  // so that no pixel centre near it is lost to rounding.
  const double sign = hidden[0] ? -1.0 : 1.0;
  V3 edge{sign * n[0], sign * n[1], sign * n[2]};
  const double tilt = PixelTilt(edge, view, 1.0);
  for (std::size_t k = 0; k < 3; ++k) edge[k] += tilt * view.forward[k];
  kept = WholePart(box);
  if (CutPart(kept, edge, eye) < 3) return Verdict::Shows;
  return Verdict::Cut;
}

void CornerOcclusion::Drop(const ViewSetup& view, const StillPlanes& still,
                           const std::vector<PanelGroup>& groups, const std::vector<bool>& mobile,
                           std::vector<PanelHit>& hits, FrameScratch& scratch) {
  cuts_.clear();
  const double leastSolid = kLeastPixels * view.pixelX * view.pixelY;
  std::size_t kept = 0;
  for (std::size_t h = 0; h < hits.size(); ++h) {
    PanelHit hit = hits[h];
    const std::size_t g = std::size_t(hit.group);
    if (hit.clip >= 0 || g >= mobile.size() || mobile[g]) {
      hits[kept++] = hit;
      continue;
    }
    const Box3 box = BoundsOf((*groups[g].panels)[std::size_t(hit.panel)], groups[g].position);
    double extent[3];
    for (std::size_t k = 0; k < 3; ++k) extent[k] = box.hi[k] - box.lo[k];
    std::sort(extent, extent + 3);
    if (extent[1] * extent[2] < leastSolid * std::max(hit.distance, 1e-12)) {
      hits[kept++] = hit;
      continue;
    }
    std::array<std::array<const OccluderPlane*, 2>, 3> planes{};
    std::array<int, 3> count{};
    for (int a = 0; a < 3; ++a)
      count[std::size_t(a)] = PlanesBetween(still, box, a, view.eye, planes[std::size_t(a)]);
    bool hidden = false;
    PanelPart best, part;
    best.count = 0;
    double bestArea = std::numeric_limits<double>::infinity();
    for (int a1 = 0; a1 < 3 && !hidden; ++a1)
      for (int a2 = a1 + 1; a2 < 3 && !hidden; ++a2)
        for (int i = 0; i < count[std::size_t(a1)] && !hidden; ++i)
          for (int j = 0; j < count[std::size_t(a2)] && !hidden; ++j) {
            const Verdict v = Test(box, *planes[std::size_t(a1)][std::size_t(i)],
                                   *planes[std::size_t(a2)][std::size_t(j)], view, still, scratch,
                                   part);
            if (v == Verdict::Hidden) {
              hidden = true;
            } else if (v == Verdict::Cut) {
              const double area = PartArea(part);
              if (area < bestArea) {
                bestArea = area;
                best = part;
              }
            }
          }
    if (hidden) continue;
    if (best.count >= 3 && bestArea < kWorthClipping * best.panelArea &&
        !ReachesNearPlane(best, view))
      cuts_.push_back({hit.group, hit.panel, best});
    hits[kept++] = hit;
  }
  hits.resize(kept);
}

void CornerOcclusion::Cut(std::vector<PanelHit>& hits, std::vector<PanelPart>& clips) const {
  if (cuts_.empty()) return;
  for (PanelHit& hit : hits) {
    if (hit.clip >= 0) continue;
    for (const Found& found : cuts_)
      if (found.group == hit.group && found.panel == hit.panel) {
        hit.clip = std::int32_t(clips.size());
        clips.push_back(found.part);
        break;
      }
  }
}
