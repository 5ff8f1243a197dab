#include "engine/visibility/Visibility.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <map>

#include "engine/visibility/PanelGeometry.h"
#include "engine/visibility/PlaneAxes.h"
#include "engine/visibility/PlanePoints.h"
#include "engine/visibility/SightCone.h"

namespace {
// How far outside a picture a pixel centre still counts as in it: far more than the
// rasteriser's snapping of vertices and the rounding of single precision.
constexpr double kPixelMargin = 0.01;

// The pixel centres (their columns and rows) between bounds {x0, x1, y0, y1} in pixels.
struct CentreRange {
  long x0, x1, y0, y1;
  bool Empty() const { return x0 > x1 || y0 > y1; }
  long Count() const { return Empty() ? 0 : (x1 - x0 + 1) * (y1 - y0 + 1); }
};
CentreRange CentresWithin(double x0, double x1, double y0, double y1) {
  return {long(std::ceil(x0 - 0.5 - kPixelMargin)), long(std::floor(x1 - 0.5 + kPixelMargin)),
          long(std::ceil(y0 - 0.5 - kPixelMargin)), long(std::floor(y1 - 0.5 + kPixelMargin))};
}

// The cells [c0, c1) between cuts from the one holding `lo` to the one holding `hi`; false
// when the range reaches past the cuts.
bool CellRange(const std::vector<double>& cuts, double lo, double hi, long& c0, long& c1) {
  c0 = long(std::upper_bound(cuts.begin(), cuts.end(), lo) - cuts.begin()) - 1;
  c1 = long(std::lower_bound(cuts.begin(), cuts.end(), hi) - cuts.begin());
  if (c0 < 0 || c1 >= long(cuts.size())) return false;
  if (c1 <= c0) c1 = c0 + 1;
  return c1 <= long(cuts.size()) - 1;
}
// How many occluder planes next to the eye, and next to the box, each box is tried against.
constexpr int kPlanesEachEnd = 2;
// Where the cells are not walked, a box that spans less than this (its diagonal over its
// distance) is taken whole once it is in view: what it could hide is too small on the screen
// to be worth the tests.
constexpr double kSmallAngle = 0.12;
}  // namespace

void Visibility::Plane::AddRect(double u0, double u1, double v0, double v1) {
  if (u1 > u0 && v1 > v0) rects_.push_back({u0, u1, v0, v1});
}

void Visibility::Plane::Finish() {
  for (const auto& r : rects_) {
    us_.push_back(r[0]);
    us_.push_back(r[1]);
    vs_.push_back(r[2]);
    vs_.push_back(r[3]);
  }
  std::sort(us_.begin(), us_.end());
  us_.erase(std::unique(us_.begin(), us_.end()), us_.end());
  std::sort(vs_.begin(), vs_.end());
  vs_.erase(std::unique(vs_.begin(), vs_.end()), vs_.end());
  const std::size_t nu = us_.empty() ? 0 : us_.size() - 1, nv = vs_.empty() ? 0 : vs_.size() - 1;
  std::vector<char> covered(nu * nv, 0);
  for (const auto& r : rects_) {
    const std::size_t i0 = std::lower_bound(us_.begin(), us_.end(), r[0]) - us_.begin();
    const std::size_t i1 = std::lower_bound(us_.begin(), us_.end(), r[1]) - us_.begin();
    const std::size_t j0 = std::lower_bound(vs_.begin(), vs_.end(), r[2]) - vs_.begin();
    const std::size_t j1 = std::lower_bound(vs_.begin(), vs_.end(), r[3]) - vs_.begin();
    for (std::size_t i = i0; i < i1; ++i)
      for (std::size_t j = j0; j < j1; ++j) covered[i * nv + j] = 1;
  }
  uncovered_.assign((nu + 1) * (nv + 1), 0);
  for (std::size_t i = 0; i < nu; ++i)
    for (std::size_t j = 0; j < nv; ++j)
      uncovered_[(i + 1) * (nv + 1) + j + 1] = uncovered_[i * (nv + 1) + j + 1] +
                                               uncovered_[(i + 1) * (nv + 1) + j] -
                                               uncovered_[i * (nv + 1) + j] +
                                               (covered[i * nv + j] ? 0 : 1);
  covered_ = std::move(covered);
  rects_.clear();
  rects_.shrink_to_fit();
}

bool Visibility::Plane::Covers(double u0, double u1, double v0, double v1) const {
  if (us_.size() < 2 || vs_.size() < 2) return false;
  // Cells [i0, i1) x [j0, j1): from the one holding the low end to the one holding the high end.
  long i0, i1, j0, j1;
  if (!CellRange(us_, u0, u1, i0, i1) || !CellRange(vs_, v0, v1, j0, j1)) return false;
  const long w = long(vs_.size());
  const int count = uncovered_[i1 * w + j1] - uncovered_[i0 * w + j1] - uncovered_[i1 * w + j0] +
                    uncovered_[i0 * w + j0];
  return count == 0;
}

bool Visibility::Plane::UncoveredRects(double u0, double u1, double v0, double v1,
                                       std::vector<std::array<double, 4>>& out) const {
  out.clear();
  if (us_.size() < 2 || vs_.size() < 2) return false;
  long i0, i1, j0, j1;
  if (!CellRange(us_, u0, u1, i0, i1) || !CellRange(vs_, v0, v1, j0, j1)) return false;
  constexpr long kMostCells = 256;  // past this, the openings are not worth sorting out
  if ((i1 - i0) * (j1 - j0) > kMostCells) return false;
  const long nv = long(vs_.size()) - 1;
  auto open = [&](long i, long j) { return !covered_[std::size_t(i * nv + j)]; };
  // Runs of uncovered cells along v in each row, joined with the same run of the row before.
  auto& cells = cellScratch_;  // i0, i1, j0, j1 of each rectangle
  auto& active = activeScratch_;
  auto& next = nextScratch_;  // those that reach the row before, this row
  cells.clear();
  active.clear();
  for (long i = i0; i < i1; ++i) {
    next.clear();
    for (long j = j0; j < j1;) {
      if (!open(i, j)) {
        ++j;
        continue;
      }
      long k = j;
      while (k < j1 && open(i, k)) ++k;
      std::size_t r = cells.size();
      for (const std::size_t a : active)
        if (cells[a][2] == j && cells[a][3] == k) r = a;
      if (r == cells.size()) {
        constexpr std::size_t kMostOpenings = 8;  // a sieve of holes hides little past it
        if (cells.size() == kMostOpenings) return false;
        cells.push_back({i, i + 1, j, k});
      }
      cells[r][1] = i + 1;
      next.push_back(r);
      j = k;
    }
    active.swap(next);
  }
  for (const auto& c : cells)
    out.push_back({us_[std::size_t(c[0])], us_[std::size_t(c[1])], vs_[std::size_t(c[2])],
                   vs_[std::size_t(c[3])]});
  return !out.empty();
}

void Visibility::Plane::OpeningsIn(double u0, double u1, double v0, double v1,
                                   std::vector<std::array<double, 4>>& out) const {
  out.clear();
  if (us_.size() < 2 || vs_.size() < 2) {
    out.push_back({u0, u1, v0, v1});
    return;
  }
  // Past the plane's panels all is open.
  const double iu0 = std::max(u0, us_.front()), iu1 = std::min(u1, us_.back());
  const double iv0 = std::max(v0, vs_.front()), iv1 = std::min(v1, vs_.back());
  if (iu0 >= iu1 || iv0 >= iv1) {
    out.push_back({u0, u1, v0, v1});
    return;
  }
  if (u0 < iu0) out.push_back({u0, iu0, v0, v1});
  if (iu1 < u1) out.push_back({iu1, u1, v0, v1});
  if (v0 < iv0) out.push_back({iu0, iu1, v0, iv0});
  if (iv1 < v1) out.push_back({iu0, iu1, iv1, v1});
  long i0, i1, j0, j1;
  if (CellRange(us_, iu0, iu1, i0, i1) && CellRange(vs_, iv0, iv1, j0, j1)) {
    const long w = long(vs_.size());
    const long open = uncovered_[std::size_t(i1 * w + j1)] - uncovered_[std::size_t(i0 * w + j1)] -
                      uncovered_[std::size_t(i1 * w + j0)] + uncovered_[std::size_t(i0 * w + j0)];
    if (open == 0) return;  // all covered
    if (open == (i1 - i0) * (j1 - j0)) {  // all open
      out.push_back({iu0, iu1, iv0, iv1});
      return;
    }
  }
  if (!UncoveredRects(iu0, iu1, iv0, iv1, rectScratch_)) {
    out.push_back({iu0, iu1, iv0, iv1});
    return;
  }
  for (const auto& r : rectScratch_) {
    const std::array<double, 4> clipped = {std::max(r[0], iu0), std::min(r[1], iu1),
                                           std::max(r[2], iv0), std::min(r[3], iv1)};
    if (clipped[0] < clipped[1] && clipped[2] < clipped[3]) out.push_back(clipped);
  }
}

std::size_t Visibility::OccluderPlaneCount() const {
  return planes_[0].size() + planes_[1].size() + planes_[2].size();
}

void Visibility::Build(const std::vector<Group>& groups) {
  bvhs_.assign(groups.size(), {});
  builtPositions_.clear();
  mobile_.assign(groups.size(), false);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    builtPositions_.push_back(groups[g].position);
    const auto& panels = *groups[g].panels;
    if (panels.empty()) continue;
    std::vector<int> order(panels.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    bvhs_[g].nodes.reserve(panels.size() * 2);
    bounds_.clear();
    for (const PanelRecord& panel : panels) bounds_.push_back(BoundsOf(panel));
    BuildNode(bvhs_[g], order, 0, int(order.size()));
    bvhs_[g].order = std::move(order);
  }
  BuildOccluders(groups);
  stack_.reserve(256);
}

void Visibility::Update(const std::vector<Group>& groups) {
  bool changed = false;
  for (std::size_t g = 0; g < groups.size() && g < mobile_.size(); ++g)
    if (!mobile_[g] && groups[g].position != builtPositions_[g]) {
      mobile_[g] = true;
      changed = true;
    }
  if (changed) BuildOccluders(groups);
}

namespace {
// Each panel's rectangle into the plane across the axis in which it is flat, one plane per
// (axis, coordinate), with the group's position added.
template <typename FindPlane>
void AddPanelRects(const std::vector<PanelRecord>& panels, const std::array<double, 3>& pos,
                   FindPlane&& planeAt) {
  for (const PanelRecord& panel : panels) {
    const PanelBounds b = BoundsOf(panel);
    for (int a = 0; a < 3; ++a) {
      if (b.lo[a] != b.hi[a]) continue;
      const int u = kU[a], v = kV[a];
      planeAt(a, b.lo[a] + pos[a])
          .AddRect(b.lo[u] + pos[u], b.hi[u] + pos[u], b.lo[v] + pos[v], b.hi[v] + pos[v]);
      break;
    }
  }
}
}  // namespace

void Visibility::BuildOccluders(const std::vector<Group>& groups) {
  std::map<std::pair<int, double>, std::size_t> index;
  std::vector<Plane> all;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (mobile_[g]) continue;
    AddPanelRects(*groups[g].panels, builtPositions_[g], [&](int a, double coord) -> Plane& {
      auto [it, added] = index.try_emplace({a, coord}, all.size());
      if (added) all.emplace_back(a, coord);
      return all[it->second];
    });
  }
  for (auto& axis : planes_) axis.clear();
  for (Plane& plane : all) {
    plane.Finish();
    planes_[plane.Axis()].push_back(std::move(plane));
  }
  for (auto& axis : planes_)
    std::sort(axis.begin(), axis.end(),
              [](const Plane& a, const Plane& b) { return ByCoord(a, b.Coord()); });
  IndexFacePanels(groups);
  BuildCells();
}

void Visibility::BuildMobilePlanes(const std::vector<Group>& groups, std::vector<Plane>& out) {
  out.clear();
  mobileBox_.lo = {1e300, 1e300, 1e300};
  mobileBox_.hi = {-1e300, -1e300, -1e300};
  for (std::size_t g = 0; g < groups.size() && g < mobile_.size(); ++g) {
    if (!mobile_[g]) continue;
    for (const PanelRecord& panel : *groups[g].panels) {
      const PanelBounds b = BoundsOf(panel);
      for (std::size_t a = 0; a < 3; ++a) {
        mobileBox_.lo[a] = std::min(mobileBox_.lo[a], b.lo[a] + groups[g].position[a]);
        mobileBox_.hi[a] = std::max(mobileBox_.hi[a], b.hi[a] + groups[g].position[a]);
      }
    }
    AddPanelRects(*groups[g].panels, groups[g].position, [&](int a, double coord) -> Plane& {
      for (Plane& plane : out)
        if (plane.Axis() == a && plane.Coord() == coord) return plane;
      return out.emplace_back(a, coord);
    });
  }
  for (Plane& plane : out) plane.Finish();
}

int Visibility::BuildNode(Bvh& bvh, std::vector<int>& order, int first, int count) {
  const int index = int(bvh.nodes.size());
  bvh.nodes.emplace_back();
  bvh.nodes.back().first = first;
  bvh.nodes.back().count = count;
  if (count == 1) {
    const PanelBounds& b = bounds_[std::size_t(order[std::size_t(first)])];
    Node& leaf = bvh.nodes[std::size_t(index)];
    leaf.box.lo = b.lo;
    leaf.box.hi = b.hi;
    leaf.panel = order[std::size_t(first)];
    for (int a = 0; a < 3; ++a)
      if (b.lo[a] == b.hi[a]) {
        leaf.flatLo |= std::uint8_t(1u << a);
        leaf.flatHi |= std::uint8_t(1u << a);
      }
    return index;
  }
  // Split at the median of the panel centres along the axis where they spread most.
  std::array<double, 3> clo{1e300, 1e300, 1e300}, chi{-1e300, -1e300, -1e300};
  for (int i = first; i < first + count; ++i) {
    const PanelBounds& b = bounds_[std::size_t(order[std::size_t(i)])];
    for (int a = 0; a < 3; ++a) {
      const double c = 0.5 * (b.lo[a] + b.hi[a]);
      clo[a] = std::min(clo[a], c);
      chi[a] = std::max(chi[a], c);
    }
  }
  int axis = 0;
  for (int a = 1; a < 3; ++a)
    if (chi[a] - clo[a] > chi[axis] - clo[axis]) axis = a;
  const int half = count / 2;
  std::nth_element(order.begin() + first, order.begin() + first + half, order.begin() + first + count,
                   [&](int l, int r) {
                     const PanelBounds& bl = bounds_[std::size_t(l)];
                     const PanelBounds& br = bounds_[std::size_t(r)];
                     return bl.lo[axis] + bl.hi[axis] < br.lo[axis] + br.hi[axis];
                   });
  const int left = BuildNode(bvh, order, first, half);
  const int right = BuildNode(bvh, order, first + half, count - half);
  Node& node = bvh.nodes[std::size_t(index)];
  const Node& l = bvh.nodes[std::size_t(left)];
  const Node& r = bvh.nodes[std::size_t(right)];
  node.left = left;
  node.right = right;
  for (int a = 0; a < 3; ++a) {
    node.box.lo[a] = std::min(l.box.lo[a], r.box.lo[a]);
    node.box.hi[a] = std::max(l.box.hi[a], r.box.hi[a]);
    const std::uint8_t bit = std::uint8_t(1u << a);
    if ((l.box.lo[a] == node.box.lo[a] && (l.flatLo & bit)) ||
        (r.box.lo[a] == node.box.lo[a] && (r.flatLo & bit)))
      node.flatLo |= bit;
    if ((l.box.hi[a] == node.box.hi[a] && (l.flatHi & bit)) ||
        (r.box.hi[a] == node.box.hi[a] && (r.flatHi & bit)))
      node.flatHi |= bit;
  }
  return index;
}

std::array<double, 4> Visibility::Shadow(const Box& box, int a, double c,
                                         const std::array<double, 3>& eye) {
  const bool beyondHigh = eye[a] < c;
  const double nearFace = beyondHigh ? box.lo[a] : box.hi[a];
  const double farFace = beyondHigh ? box.hi[a] : box.lo[a];
  const double sNear = (c - eye[a]) / (nearFace - eye[a]);
  const double sFar = (c - eye[a]) / (farFace - eye[a]);
  std::array<double, 4> rect{};
  const int axes[2] = {kU[a], kV[a]};
  for (int k = 0; k < 2; ++k) {
    const int b = axes[k];
    const double e = eye[b];
    const double v[4] = {e + (box.lo[b] - e) * sNear, e + (box.hi[b] - e) * sNear,
                         e + (box.lo[b] - e) * sFar, e + (box.hi[b] - e) * sFar};
    rect[std::size_t(2 * k)] = std::min(std::min(v[0], v[1]), std::min(v[2], v[3]));
    rect[std::size_t(2 * k + 1)] = std::max(std::max(v[0], v[1]), std::max(v[2], v[3]));
  }
  return rect;
}

// The near clipping plane may cut a plane open close to the eye. Sight lines to a box cross
// the plane within the box's shadow, so that shadow must lie wholly beyond the near plane;
// being flat, it does when its four corners do.
bool Visibility::BeyondNear(const std::array<double, 4>& rect, int a, double c,
                            const ViewSetup& view) {
  const auto& n = view.frustum[4];
  const double scale = std::abs(n[0]) + std::abs(n[1]) + std::abs(n[2]) + std::abs(n[3]);
  for (int corner = 0; corner < 4; ++corner) {
    std::array<double, 3> p{};
    p[std::size_t(a)] = c;
    p[std::size_t(kU[a])] = corner & 1 ? rect[1] : rect[0];
    p[std::size_t(kV[a])] = corner & 2 ? rect[3] : rect[2];
    if (n[0] * p[0] + n[1] * p[1] + n[2] * p[2] + n[3] <= 1e-9 * scale) return false;
  }
  return true;
}

bool Visibility::NearEye(int axis, double coord, const ViewSetup& view) const {
  // Closer than this, the near plane's corners may reach the plane.
  const double clearance = view.nearDistance * view.cornerFactor * 1.01 + 1e-3;
  return std::abs(coord - view.eye[std::size_t(axis)]) < clearance;
}

const Visibility::Plane* Visibility::PlaneAt(int axis, double coord) const {
  const auto& planes = planes_[std::size_t(axis)];
  const auto it = std::lower_bound(planes.begin(), planes.end(), coord, ByCoord);
  return it != planes.end() && it->Coord() == coord ? &*it : nullptr;
}

Visibility::Box Visibility::Shrunk(const Box& whole) {
  Box box = whole;
  for (std::size_t k = 0; k < 3; ++k)
    if (box.hi[k] - box.lo[k] > 4 * kShrink) {  // a flat side stays in its plane
      box.lo[k] += kShrink;
      box.hi[k] -= kShrink;
    }
  return box;
}

bool Visibility::ShadowCovered(const Box& whole, const Plane& plane, const ViewSetup& view,
                               bool onePanel) const {
  const Box box = Shrunk(whole);
  const int a = plane.Axis();
  const double c = plane.Coord();
  const std::array<double, 4> shadow = Shadow(box, a, c, view.eye);
  if (NearEye(a, c, view) && !BeyondNear(shadow, a, c, view)) return false;
  if (plane.Covers(shadow[0], shadow[1], shadow[2], shadow[3])) return true;
  return onePanel && HiddenPastOpening(box, plane, shadow, view);
}

// A floor with a hole seen from below, a hole with walls rising round it (the lobby's ceiling
// under the cores, the slab round a shaft): what lies beyond the floor beside the hole can only
// be seen by sight lines that pass the hole and then leave the column above it through its
// walls. The uncovered cells the shadow touches are joined into rectangular openings; for each,
// the box lies beside the column above it, so every sight line to it through that opening
// crosses one of the column's sides, at a height between the floor and the box's far face,
// within the opening's width. The box is hidden when each side it lies beyond is an occluder
// plane that is opaque there, for every opening.
bool Visibility::HiddenPastOpening(const Box& box, const Plane& plane,
                                   const std::array<double, 4>& shadow,
                                   const ViewSetup& view) const {
  if (!plane.UncoveredRects(shadow[0], shadow[1], shadow[2], shadow[3], openings_)) return false;
  for (const auto& open : openings_) {
    // No sight line through this opening comes near the box, or each leaves the column above
    // it through its walls first.
    if (HiddenPastOneOpening(box, plane, open, view)) continue;
    if (!SightCone::Misses(view.eye, plane.Axis(), plane.Coord(), open, box.lo, box.hi))
      return false;
  }
  return true;
}

bool Visibility::HiddenPastOneOpening(const Box& box, const Plane& plane,
                                      const std::array<double, 4>& open,
                                      const ViewSetup& view) const {
  const auto& eye = view.eye;
  const int a = plane.Axis();
  const double c = plane.Coord();
  const int axes[2] = {kU[a], kV[a]};
  // A box over the opening itself may be seen straight through it.
  bool beside = false;
  for (int k = 0; k < 2; ++k) {
    const int b = axes[k];
    if (box.hi[b] < open[std::size_t(2 * k)] || box.lo[b] > open[std::size_t(2 * k + 1)])
      beside = true;  // strictly: a panel on the column's side is seen without crossing it
  }
  if (!beside) return false;
  const double farFace = eye[a] < c ? box.hi[a] : box.lo[a];
  for (int k = 0; k < 2; ++k) {
    const int b = axes[k], o = axes[1 - k];
    for (int end = 0; end < 2; ++end) {
      const double side = open[std::size_t(2 * k + end)];
      Box part = box;  // the part of the box beyond this side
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
      const Plane* wall = PlaneAt(b, side);
      if (!wall) return false;
      // Where sight lines can cross this side: its shadow of the part, cut to the column's side.
      std::array<double, 4> crossing = Shadow(part, b, side, eye);
      const int ou = kU[b] == o ? 0 : 1;  // which of the wall's coordinates runs along `o`
      double& oLo = crossing[std::size_t(2 * ou)];
      double& oHi = crossing[std::size_t(2 * ou + 1)];
      double& aLo = crossing[std::size_t(2 * (1 - ou))];
      double& aHi = crossing[std::size_t(2 * (1 - ou) + 1)];
      oLo = std::max(oLo, open[std::size_t(2 * (1 - k))]);
      oHi = std::min(oHi, open[std::size_t(2 * (1 - k) + 1)]);
      aLo = std::max(aLo, std::min(c, farFace));
      aHi = std::min(aHi, std::max(c, farFace));
      if (oLo >= oHi || aLo >= aHi) continue;  // no sight line crosses it
      if (NearEye(b, side, view) && !BeyondNear(crossing, b, side, view)) return false;
      if (wall->Covers(crossing[0], crossing[1], crossing[2], crossing[3])) continue;
      // A door in the side: what its sight lines cannot reach stays hidden.
      if (!wall->UncoveredRects(crossing[0], crossing[1], crossing[2], crossing[3], doors_))
        return false;
      for (const auto& door : doors_)
        if (!SightCone::Misses(eye, b, side, door, part.lo, part.hi)) return false;
    }
  }
  return true;
}

bool Visibility::BuildEyeCell(const ViewSetup& view, bool movingOnly) {
  const auto& eye = view.eye;
  cellOpenings_.clear();
  // Riding in the car, its own walls close the cell, whatever slabs the shaft passes: the
  // moving groups' planes alone, with the side that has none (the car's open door) open where
  // their panels end. Elsewhere the nearest still plane on each side.
  std::array<std::array<const Plane*, 2>, 3> sides{};
  bool inMoving = !mobilePlanes_.empty();
  for (std::size_t a = 0; a < 3 && inMoving; ++a)
    inMoving = eye[a] > mobileBox_.lo[a] + kBeside && eye[a] < mobileBox_.hi[a] - kBeside;
  if (movingOnly && !inMoving) return false;
  if (inMoving) {
    for (const Plane& plane : mobilePlanes_) {
      const int a = plane.Axis();
      const Plane*& lo = sides[std::size_t(a)][0];
      const Plane*& hi = sides[std::size_t(a)][1];
      if (plane.Coord() < eye[a] - kBeside && (!lo || plane.Coord() > lo->Coord())) lo = &plane;
      if (plane.Coord() > eye[a] + kBeside && (!hi || plane.Coord() < hi->Coord())) hi = &plane;
    }
  } else {
    for (int a = 0; a < 3; ++a) {
      const auto& planes = planes_[std::size_t(a)];
      const auto above = std::lower_bound(planes.begin(), planes.end(), eye[a] + kBeside, ByCoord);
      if (above != planes.end()) sides[std::size_t(a)][1] = &*above;
      const auto below = std::lower_bound(planes.begin(), planes.end(), eye[a] - kBeside, ByCoord);
      if (below != planes.begin()) sides[std::size_t(a)][0] = &*std::prev(below);
      if (!sides[std::size_t(a)][0] || !sides[std::size_t(a)][1]) return false;
    }
  }
  for (std::size_t a = 0; a < 3; ++a) {
    cell_.lo[a] = sides[a][0] ? sides[a][0]->Coord() : mobileBox_.lo[a];
    cell_.hi[a] = sides[a][1] ? sides[a][1]->Coord() : mobileBox_.hi[a];
  }
  // Each face's openings: the uncovered cells of its plane within it, or the whole face where
  // it has no plane, where they cannot be told, or where the near plane may cut the face.
  // A cell with more openings than this is mostly open: looking up the shaft from the lobby,
  // twelve of them cost 2.5 ms of cone tests a frame and hid nothing.
  constexpr std::size_t kMostOpenings = 4;
  for (int a = 0; a < 3; ++a)
    for (int end = 0; end < 2; ++end) {
      const Plane* plane = sides[std::size_t(a)][std::size_t(end)];
      const double coord = end == 0 ? cell_.lo[std::size_t(a)] : cell_.hi[std::size_t(a)];
      const int u = kU[a], v = kV[a];
      const std::array<double, 4> face = {cell_.lo[std::size_t(u)], cell_.hi[std::size_t(u)],
                                          cell_.lo[std::size_t(v)], cell_.hi[std::size_t(v)]};
      const bool cut = NearEye(a, coord, view);
      if (plane && !cut && plane->Covers(face[0], face[1], face[2], face[3])) continue;
      if (!plane || cut || !plane->UncoveredRects(face[0], face[1], face[2], face[3], openings_))
        openings_.assign(1, face);
      for (const auto& open : openings_) {
        if (cellOpenings_.size() == kMostOpenings) return false;
        cellOpenings_.emplace_back(view.eye, a, coord, open);
      }
    }
  return true;
}

bool Visibility::HiddenFromEyeCell(const Box& whole, bool onePanel) const {
  // A single panel is shrunk by a hair, as for the shadows: a wall that only touches the
  // cell's edge, beside the car's door, lies outside it. Not a subtree's box: it may hold a
  // panel of the cell's own faces, which only touches the cell from outside.
  const Box box = onePanel ? Shrunk(whole) : whole;
  bool outside = false;
  for (std::size_t a = 0; a < 3 && !outside; ++a)
    outside = box.hi[a] < cell_.lo[a] || box.lo[a] > cell_.hi[a];
  if (!outside) return false;  // a panel of the cell's own walls lies on it
  for (const auto& open : cellOpenings_)
    if (!open.Misses(box.lo, box.hi)) return false;
  return true;
}

bool Visibility::Hidden(const Box& box, std::uint8_t flatLo, std::uint8_t flatHi,
                        const ViewSetup& view, bool onePanel, bool stillPlanes) const {
  const auto& eye = view.eye;
  auto covers = [&](const Plane& plane) { return ShadowCovered(box, plane, view, onePanel); };
  // The moving groups' few planes first: when they are near the eye they hide the most.
  for (const Plane& plane : mobilePlanes_) {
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
    const auto& planes = planes_[std::size_t(a)];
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

bool Visibility::InFrustum(const Box& box, const ViewSetup& view) const {
  for (const auto& p : view.frustum) {
    const double x = p[0] >= 0 ? box.hi[0] : box.lo[0];
    const double y = p[1] >= 0 ? box.hi[1] : box.lo[1];
    const double z = p[2] >= 0 ? box.hi[2] : box.lo[2];
    const double scale = std::abs(p[0]) + std::abs(p[1]) + std::abs(p[2]) + std::abs(p[3]);
    if (p[0] * x + p[1] * y + p[2] * z + p[3] < -1e-9 * scale) return false;
  }
  return true;
}

bool Visibility::MayCoverAPixel(const Box& box, const ViewSetup& view,
                                std::array<double, 4>* bounds) {
  // The rasteriser makes a fragment only where a pixel's centre lies inside a triangle: a box
  // whose picture on the screen holds no pixel centre between its bounds draws nothing.
  const auto& m = view.viewProj;
  double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
  std::array<std::array<double, 2>, 8> corners{};
  int count = 0;
  for (int c = 0; c < 8; ++c) {
    // A flat box, as a panel's is, has four corners.
    if (((c & 1) && box.hi[0] == box.lo[0]) || ((c & 2) && box.hi[1] == box.lo[1]) ||
        ((c & 4) && box.hi[2] == box.lo[2]))
      continue;
    const double x = c & 1 ? box.hi[0] : box.lo[0], y = c & 2 ? box.hi[1] : box.lo[1];
    const double z = c & 4 ? box.hi[2] : box.lo[2];
    const double w = m[3] * x + m[7] * y + m[11] * z + m[15];
    if (!(w >= view.nearDistance)) {  // cut by the near plane: no telling
      constexpr double kAll = std::numeric_limits<double>::infinity();
      if (bounds) *bounds = {-kAll, kAll, -kAll, kAll};
      return true;
    }
    const double sx = ((m[0] * x + m[4] * y + m[8] * z + m[12]) / w * 0.5 + 0.5) * view.width;
    const double sy = ((m[1] * x + m[5] * y + m[9] * z + m[13]) / w * 0.5 + 0.5) * view.height;
    x0 = std::min(x0, sx);
    x1 = std::max(x1, sx);
    y0 = std::min(y0, sy);
    y1 = std::max(y1, sy);
    corners[std::size_t(count++)] = {sx, sy};
  }
  if (bounds) *bounds = {x0, x1, y0, y1};
  if (count != 4) return HoldsAPixelCentre(x0, x1, y0, y1);
  // A flat box's picture is the convex quad of its corners, in the order 0, 1, 3, 2.
  std::swap(corners[2], corners[3]);
  return ConvexHoldsAPixelCentre(corners.data(), 4);
}

bool Visibility::ConvexHoldsAPixelCentre(const std::array<double, 2>* corners, int count) {
  const auto [x0, x1, y0, y1] = PointBounds(corners, count);
  const CentreRange centres = CentresWithin(x0, x1, y0, y1);
  if (centres.Empty()) return false;
  // Past a few centres between the bounds, one is sure to be inside, or not worth finding out.
  constexpr long kMostCentres = 64;
  if (centres.Count() > kMostCentres) return true;
  // Each edge as n . p + limit >= 0 on its inner side, within the margin; a polygon with no
  // area holds its line.
  const double sign = TwiceSignedArea(corners, count) >= 0 ? 1 : -1;
  std::array<std::array<double, 3>, 16> edges{};
  if (count > int(edges.size())) return true;
  for (int i = 0; i < count; ++i) {
    const auto& a = corners[i];
    const auto& b = corners[(i + 1) % count];
    const double nx = -sign * (b[1] - a[1]), ny = sign * (b[0] - a[0]);
    const double limit = kPixelMargin * std::sqrt(nx * nx + ny * ny) - nx * a[0] - ny * a[1];
    edges[std::size_t(i)] = {nx, ny, limit};
  }
  for (long cy = centres.y0; cy <= centres.y1; ++cy)
    for (long cx = centres.x0; cx <= centres.x1; ++cx) {
      const double px = double(cx) + 0.5, py = double(cy) + 0.5;
      bool inside = true;
      for (int i = 0; i < count && inside; ++i) {
        const auto& [nx, ny, limit] = edges[std::size_t(i)];
        inside = nx * px + ny * py + limit >= 0;
      }
      if (inside) return true;
    }
  return false;
}

bool Visibility::HoldsAPixelCentre(double x0, double x1, double y0, double y1) {
  return !CentresWithin(x0, x1, y0, y1).Empty();
}

bool Visibility::ConeMayCoverAPixel(const DirectionCone& cone, const ViewSetup& view) {
  if (cone.IsAll()) return true;
  std::array<std::array<double, 2>, DirectionCone::kMostPoints> corners{};
  const int count = int(cone.Size());
  for (int i = 0; i < count; ++i) {
    const DirectionCone::Point d = cone.Corner(i);
    double f = 0, a = 0, b = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      f += d[k] * view.forward[k];
      a += d[k] * view.side[k];
      b += d[k] * view.upward[k];
    }
    if (!(f > 0)) return true;  // not wholly ahead of the eye: no telling
    // The screen's pixels along the side and upward axes, from its middle.
    corners[std::size_t(i)] = {a / f / view.pixelX + 0.5 * view.width,
                               b / f / view.pixelY + 0.5 * view.height};
  }
  // Seen from the eye, a convex cone's picture is the convex polygon of its corners'.
  return ConvexHoldsAPixelCentre(corners.data(), count);
}

void Visibility::Collect(const ViewSetup& view, const std::vector<Group>& groups,
                         std::vector<Hit>& out) {
  out.clear();
  BuildMobilePlanes(groups, mobilePlanes_);
  if (!mobilePlanes_.empty()) MayCoverAPixel(mobileBox_, view, &mobilePicture_);
  // The cells' walk sees all that the eye's cell of still planes would hide; only the car's
  // own walls, which make no cells, are left to it.
  const bool cells = TraceCells(view);
  eyeCell_ = BuildEyeCell(view, cells);
  const bool fromCells = cells && facePanelsWhole_;
  if (fromCells) CollectFromCells(view, out);
  const auto& eye = view.eye;
  for (std::size_t g = 0; g < groups.size() && g < bvhs_.size(); ++g) {
    const Bvh& bvh = bvhs_[g];
    if (bvh.nodes.empty() || (fromCells && !mobile_[g])) continue;
    const auto& pos = groups[g].position;
    stack_.clear();
    stack_.push_back(0);
    while (!stack_.empty()) {
      const Node& node = bvh.nodes[std::size_t(stack_.back())];
      stack_.pop_back();
      Box box;
      for (int a = 0; a < 3; ++a) {
        box.lo[a] = node.box.lo[a] + pos[a];
        box.hi[a] = node.box.hi[a] + pos[a];
      }
      if (!InFrustum(box, view)) continue;
      const CellVerdict cells = CellsSee(box, view, node.left < 0);
      if (cells == CellVerdict::Hidden) continue;
      if (eyeCell_ && HiddenFromEyeCell(box, node.left < 0)) continue;
      double d2 = 0, size2 = 0;
      for (int a = 0; a < 3; ++a) {
        const double d = eye[a] < box.lo[a] ? box.lo[a] - eye[a]
                                            : (eye[a] > box.hi[a] ? eye[a] - box.hi[a] : 0.0);
        d2 += d * d;
        size2 += (box.hi[a] - box.lo[a]) * (box.hi[a] - box.lo[a]);
      }
      if (!cellsOn_ && node.left >= 0 &&
          size2 < kSmallAngle * kSmallAngle * d2) {
        if (MayCoverAPixel(box, view))
          for (int k = node.first; k < node.first + node.count; ++k)
            out.push_back({int(g), bvh.order[std::size_t(k)], d2});
        continue;
      }
      if (Hidden(box, node.flatLo, node.flatHi, view, node.left < 0, cells == CellVerdict::Unknown))
        continue;
      if (node.left < 0) {
        if (MayCoverAPixel(box, view)) out.push_back({int(g), node.panel, d2});
      } else {
        stack_.push_back(node.right);
        stack_.push_back(node.left);
      }
    }
  }
}
