#include "engine/visibility/PortalWalk.h"

#include <algorithm>
#include <cmath>

#include "engine/visibility/PixelCoverage.h"
#include "engine/visibility/PlaneAxes.h"
#include "engine/visibility/ViewVolume.h"

namespace {
// A box over more cells than this is not worth looking up: its children are.
constexpr long kMostCellsABox = 512;
}  // namespace

// What every step of one frame's walk needs.
struct PortalWalk::Step {
  const ViewSetup& view;
  const CellGrid& grid;
  const StillPlanes& still;
  FrameScratch& scratch;
  // Closer than this to the eye, the near plane may cut a face open.
  double clearance;
  // Sight lines go upwards from the layers from `up` on, downwards from those to `down`: the
  // eye's layer, or the two either side of the plane it lies on.
  int up, down;
};

void PortalWalk::Reset(const CellGrid& grid) {
  stamp_ = 0;
  if (grid.Empty()) return;
  const std::size_t total = grid.CellCount();
  cellStamp_.assign(total, 0);
  cellCone_.assign(total, -1);
  faceOpenings_.assign(total * 6, {-1, 0});
  openingStore_.clear();
  seeds_.assign(grid.Layers().size(), {});
}

void PortalWalk::ReachCell(const CellGrid& grid, const CellAt& c, const PolygonCone& cone,
                           const ViewSetup& view) {
  if (!ConeMayCoverAPixel(cone, view)) return;
  const std::size_t n = grid.Index(c);
  if (cellStamp_[n] != stamp_) {
    cellStamp_[n] = stamp_;
    cellCone_[n] = int(cones_.size());
    cones_.push_back(cone);
    seeds_[std::size_t(c.layer)].push_back(c);
  } else {
    cones_[std::size_t(cellCone_[n])].Merge(cone);
  }
}

bool PortalWalk::Trace(const ViewSetup& view, const CellGrid& grid, const StillPlanes& still,
                       FrameScratch& scratch) {
  on_ = false;
  restarted_ = false;
  visited_.clear();
  if (grid.Empty()) return false;
  const auto& eye = view.eye;
  const auto& ys = grid.Ys();
  const auto& layers = grid.Layers();
  long le = long(std::lower_bound(ys.begin(), ys.end(), eye[1]) - ys.begin()) - 1;
  if (le < 0 || le + 1 >= long(ys.size())) return false;  // above or below them all
  // On a plane across Y (riding past a ceiling's height), the eye is in the layers on both
  // sides of it: sight lines upwards start in the one above, downwards in the one below.
  long up = le, down = le;
  if (eye[1] - ys[std::size_t(le)] < kBeside) down = le - 1;
  else if (ys[std::size_t(le) + 1] - eye[1] < kBeside) up = le + 1;
  if (down < 0 || up >= long(layers.size())) return false;
  std::array<CellAt, 2> seeds{};
  for (int k = 0; k < 2; ++k) {
    const long l = k == 0 ? up : down;
    const CellLayer& layer = layers[std::size_t(l)];
    const long ex = CellOf(layer.xs, eye[0]), ez = CellOf(layer.zs, eye[2]);
    if (ex < 0 || ex + 1 >= long(layer.xs.size()) || ez < 0 || ez + 1 >= long(layer.zs.size()))
      return false;  // outside the tower
    if (eye[0] - layer.xs[std::size_t(ex)] < kBeside || layer.xs[std::size_t(ex) + 1] - eye[0] < kBeside ||
        eye[2] - layer.zs[std::size_t(ez)] < kBeside || layer.zs[std::size_t(ez) + 1] - eye[2] < kBeside)
      return false;  // on a wall's plane: no one cell holds the eye
    seeds[std::size_t(k)] = {int(l), int(ex), int(ez)};
  }
  if (++stamp_ == 0) {
    std::fill(cellStamp_.begin(), cellStamp_.end(), 0);
    restarted_ = true;
    stamp_ = 1;
  }
  cones_.clear();
  for (auto& s : seeds_) s.clear();
  ReachCell(grid, seeds[0], PolygonCone::All(), view);
  if (down != up) ReachCell(grid, seeds[1], PolygonCone::All(), view);
  const Step step{view, grid, still, scratch,
                  view.nearDistance * view.cornerFactor * 1.01 + 1e-3, int(up), int(down)};
  // Sight lines only move away from the eye along each axis: upwards past its layer, a layer
  // is reached only from the one below and from within, so once that one is done its cells
  // have all they will get from there. Within a layer the same holds cell by cell, in the
  // order of their steps from the eye's column.
  for (long l = up; l < long(layers.size()); ++l) WalkLayer(step, int(l));
  for (long l = up - 1; l >= 0; --l) WalkLayer(step, int(l));
  on_ = true;
  return true;
}

void PortalWalk::SowByStep(int l, long ex, long ez) {
  auto& seeds = seeds_[std::size_t(l)];
  for (const CellAt& c : seeds)
    buckets_[std::size_t(std::abs(c.ix - ex) + std::abs(c.iz - ez))].push_back(c);
  seeds.clear();
}

void PortalWalk::WalkLayer(const Step& step, int l) {
  if (seeds_[std::size_t(l)].empty()) return;
  const auto& eye = step.view.eye;
  const CellLayer& layer = step.grid.Layers()[std::size_t(l)];
  const long ex = CellOf(layer.xs, eye[0]), ez = CellOf(layer.zs, eye[2]);
  // By steps from the eye's column: each cell after all those that lead into it, as every
  // step leads one further.
  const std::size_t most = layer.xs.size() + layer.zs.size();
  if (buckets_.size() < most) buckets_.resize(most);
  for (std::size_t d = 0; d < most; ++d) buckets_[d].clear();
  SowByStep(l, ex, ez);
  for (std::size_t d = 0; d < most; ++d)
    for (std::size_t k = 0; k < buckets_[d].size(); ++k) {
      const CellAt at = buckets_[d][k];
      visited_.push_back(at);
      const PolygonCone cone = cones_[std::size_t(cellCone_[step.grid.Index(at)])];
      const Box3 cell = step.grid.BoxOf(at);
      StepAlongLayer(step, at, cell, ex, ez, cone);
      StepToLayer(step, at, cell, cone);
      SowByStep(l, ex, ez);
    }
}

std::pair<const Rect2*, std::size_t> PortalWalk::FaceOpenings(const Step& step, const CellAt& at,
                                                              int axis, double c,
                                                              const Rect2& face, int faceIndex) {
  const auto& eye = step.view.eye;
  double d2 = (c - eye[std::size_t(axis)]) * (c - eye[std::size_t(axis)]);
  const std::size_t u = std::size_t(kU[axis]), v = std::size_t(kV[axis]);
  for (int side = 0; side < 2; ++side) {
    const double lo = face.Lo(side), hi = face.Hi(side);
    const double e = eye[side == 0 ? u : v];
    const double gap = e < lo ? lo - e : (e > hi ? e - hi : 0.0);
    d2 += gap * gap;
  }
  if (d2 < step.clearance * step.clearance) return {&face, 1};
  // A face's openings stay as they are while the planes do: found once, kept (first -2: no
  // plane holds the face, which is open all over).
  auto& known = faceOpenings_[step.grid.Index(at) * 6 + std::size_t(faceIndex)];
  if (known.first == -1) {
    if (const OccluderPlane* plane = step.still.At(axis, c)) {
      std::vector<Rect2>& openings = step.scratch.openings;
      plane->OpeningsIn(face, openings, step.scratch.plane);
      known = {int(openingStore_.size()), int(openings.size())};
      openingStore_.insert(openingStore_.end(), openings.begin(), openings.end());
    } else {
      known = {-2, 0};
    }
  }
  if (known.first >= 0) return {openingStore_.data() + known.first, std::size_t(known.second)};
  return {&face, 1};
}

template <typename Into>
void PortalWalk::ThroughFace(const Step& step, const CellAt& at, int axis, double c,
                             const Rect2& face, int faceIndex, const PolygonCone& cone,
                             Into&& into) {
  const auto [opens, count] = FaceOpenings(step, at, axis, c, face, faceIndex);
  for (std::size_t o = 0; o < count; ++o) {
    const Rect2& open = opens[o];
    PolygonCone through = cone;
    const bool first = through.IsAll();
    through.ClipThrough(step.view.eye, axis, c, open);
    if (first) ClipToView(step.view, through);
    if (!through.Empty()) into(open, through);
  }
}

void PortalWalk::StepAlongLayer(const Step& step, const CellAt& at, const Box3& cell, long ex,
                                long ez, const PolygonCone& cone) {
  const CellLayer& layer = step.grid.Layers()[std::size_t(at.layer)];
  for (int axis : {0, 2}) {
    const long i = axis == 0 ? at.ix : at.iz, e = axis == 0 ? ex : ez;
    const std::vector<double>& cuts = axis == 0 ? layer.xs : layer.zs;
    for (int dir = -1; dir <= 1; dir += 2) {
      if (i != e && (i > e) != (dir > 0)) continue;
      const long j = i + dir;
      if (j < 0 || j + 1 >= long(cuts.size())) continue;  // out of the tower
      const double c = cuts[std::size_t(dir > 0 ? i + 1 : i)];
      const Rect2 face = axis == 0 ? Rect2{cell.lo[1], cell.hi[1], cell.lo[2], cell.hi[2]}
                                   : Rect2{cell.lo[0], cell.hi[0], cell.lo[1], cell.hi[1]};
      CellAt to = at;
      (axis == 0 ? to.ix : to.iz) = int(j);
      ThroughFace(step, at, axis, c, face, 2 * axis + (dir > 0), cone,
                  [&](const Rect2&, const PolygonCone& through) {
                    ReachCell(step.grid, to, through, step.view);
                  });
    }
  }
}

void PortalWalk::StepToLayer(const Step& step, const CellAt& at, const Box3& cell,
                             const PolygonCone& cone) {
  const int l = at.layer;
  for (int dir = -1; dir <= 1; dir += 2) {
    if (dir > 0 ? l < step.up : l > step.down) continue;
    const long m = l + dir;
    if (m < 0 || m >= long(step.grid.Layers().size())) continue;
    const double c = dir > 0 ? cell.hi[1] : cell.lo[1];
    ThroughFace(step, at, 1, c, {cell.lo[0], cell.hi[0], cell.lo[2], cell.hi[2]}, 2 + (dir > 0),
                cone, [&](const Rect2& open, const PolygonCone& through) {
                  ReachCellsOver(step, int(m), c, open, through);
                });
  }
}

void PortalWalk::ReachCellsOver(const Step& step, int m, double y, const Rect2& open,
                                const PolygonCone& through) {
  const CellLayer& next = step.grid.Layers()[std::size_t(m)];
  const long x0 = std::max(CellOf(next.xs, open.u0), 0l);
  const long z0 = std::max(CellOf(next.zs, open.v0), 0l);
  for (long ix = x0; ix + 1 < long(next.xs.size()) && next.xs[std::size_t(ix)] < open.u1; ++ix)
    for (long iz = z0; iz + 1 < long(next.zs.size()) && next.zs[std::size_t(iz)] < open.v1; ++iz) {
      const Rect2 part = {std::max(open.u0, next.xs[std::size_t(ix)]),
                          std::min(open.u1, next.xs[std::size_t(ix) + 1]),
                          std::max(open.v0, next.zs[std::size_t(iz)]),
                          std::min(open.v1, next.zs[std::size_t(iz) + 1])};
      if (part.u0 >= part.u1 || part.v0 >= part.v1) continue;
      if (part == open) {  // the opening lies over this one cell
        ReachCell(step.grid, {m, int(ix), int(iz)}, through, step.view);
        continue;
      }
      PolygonCone piece = through;
      piece.ClipThrough(step.view.eye, 1, y, part);
      if (!piece.Empty()) ReachCell(step.grid, {m, int(ix), int(iz)}, piece, step.view);
    }
}

CellVerdict PortalWalk::See(const Box3& whole, const ViewSetup& view, bool onePanel,
                            const CellGrid& grid) const {
  if (!on_) return CellVerdict::Unknown;
  // A single panel is shrunk by a hair, as for the shadows: one that only touches an opening's
  // edge, a floor running up to a door, is not seen through it.
  const Box3 box = onePanel ? Shrunk(whole) : whole;
  const auto& ys = grid.Ys();
  const long l0 = std::max(
      long(std::lower_bound(ys.begin(), ys.end(), box.lo[1] - kBeside) - ys.begin()) - 1, 0l);
  long count = 0;
  for (long l = l0; l + 1 < long(ys.size()) && ys[std::size_t(l)] <= box.hi[1] + kBeside; ++l) {
    const CellLayer& layer = grid.Layers()[std::size_t(l)];
    const long x0 = std::max(CellOf(layer.xs, box.lo[0] - kBeside), 0l);
    const long z0 = std::max(CellOf(layer.zs, box.lo[2] - kBeside), 0l);
    for (long ix = x0; ix + 1 < long(layer.xs.size()) && layer.xs[std::size_t(ix)] <= box.hi[0] + kBeside; ++ix)
      for (long iz = z0; iz + 1 < long(layer.zs.size()) && layer.zs[std::size_t(iz)] <= box.hi[2] + kBeside; ++iz) {
        if (++count > kMostCellsABox) return CellVerdict::Unknown;
        const CellAt at{int(l), int(ix), int(iz)};
        const std::size_t n = grid.Index(at);
        if (cellStamp_[n] != stamp_) continue;
        const PolygonCone& cone = cones_[std::size_t(cellCone_[n])];
        if (cone.IsAll()) return CellVerdict::Seen;
        // The part of the box in this cell; one that only meets it along an edge has nothing
        // on its faces.
        const Box3 cell = grid.BoxOf(at);
        std::array<double, 3> lo{}, hi{};
        int flat = 0;
        for (std::size_t a = 0; a < 3; ++a) {
          lo[a] = std::max(box.lo[a], cell.lo[a]);
          hi[a] = std::min(box.hi[a], cell.hi[a]);
          if (hi[a] < lo[a]) hi[a] = lo[a];  // within the hair the cells were found with
          if (hi[a] == lo[a]) ++flat;
        }
        if (flat >= 2) continue;
        if (!cone.Misses(view.eye, lo, hi)) return CellVerdict::Seen;
      }
  }
  return CellVerdict::Hidden;
}
