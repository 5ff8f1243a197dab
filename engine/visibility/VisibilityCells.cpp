// The cells between the occluder planes, and the sight lines that reach each of them.
//
// The planes across Y cut space into layers. Within a layer, the planes across X and Z that
// hold a panel there cut it into cells; the others are open all through the layer, so they
// cut nothing. No panel lies inside a cell, only on its faces. A sight line from the eye runs
// through a chain of cells, passing from one to the next through the uncovered part of the
// face between them, until it meets a panel on a face. Walking the cells outwards from the
// eye's own, each keeps the cone of the sight lines that can reach it: the cone it came
// through, cut down to each opening it passes. A panel on a face that no reached cell's cone
// meets is hidden.
#include <algorithm>
#include <cmath>

#include "engine/visibility/PlanePoints.h"
#include "engine/visibility/PlaneAxes.h"
#include "engine/visibility/Visibility.h"

namespace {
// A box over more cells than this is not worth looking up: its children are.
constexpr long kMostCellsABox = 512;
constexpr std::size_t kMostCells = std::size_t(1) << 22;
// A panel whose picture's bounds cover fewer pixels than this is drawn whole.
constexpr double kClipFrom = 256;

// The cell of `cuts` (coordinates, ascending) holding x: cuts[i] <= x < cuts[i + 1]; -1 or
// cuts.size() - 1 outside them.
long CellOf(const std::vector<double>& cuts, double x) {
  return long(std::upper_bound(cuts.begin(), cuts.end(), x) - cuts.begin()) - 1;
}

// Grows `into` to the convex hull of both parts (of one panel), or to their bounding
// rectangle where the hull has more corners than a part holds: either holds all of both.
void MergeClips(Visibility::Clip& into, const Visibility::Clip& add) {
  using P2 = std::array<double, 2>;
  std::array<P2, 2 * Visibility::Clip::kMostPoints> all{};
  int n = 0;
  for (int i = 0; i < into.count; ++i) all[std::size_t(n++)] = into.points[std::size_t(i)];
  for (int i = 0; i < add.count; ++i) all[std::size_t(n++)] = add.points[std::size_t(i)];
  std::array<P2, 4 * Visibility::Clip::kMostPoints> hull{};
  const int h = ConvexHull(all.data(), n, hull.data());
  if (h <= Visibility::Clip::kMostPoints && h >= 3) {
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

}  // namespace

void Visibility::BuildCells() {
  layers_.clear();
  cellStamp_.clear();
  cellCone_.clear();
  coneEdges_.clear();  // stamped with the frames, which start again
  stamp_ = 0;
  const auto& ys = planes_[1];
  if (ys.size() < 2 || planes_[0].size() < 2 || planes_[2].size() < 2) return;
  // A plane across X or Z cuts a layer when one of its panels reaches into it; both keep
  // their panels sorted along Y.
  auto reaches = [&](int axis, std::size_t plane, double y0, double y1) {
    const PlanePanels& list = facePanels_[std::size_t(axis)][plane];
    const auto [from, to] = list.Along(y0, y1);
    return std::any_of(from, to, [&](const FacePanel& p) { return list.High(p) > y0; });
  };
  std::size_t total = 0;
  layers_.resize(ys.size() - 1);
  for (std::size_t l = 0; l + 1 < ys.size(); ++l) {
    Layer& layer = layers_[l];
    const double y0 = ys[l].Coord(), y1 = ys[l + 1].Coord();
    for (int axis : {0, 2}) {
      const auto& planes = planes_[std::size_t(axis)];
      std::vector<double>& cuts = axis == 0 ? layer.xs : layer.zs;
      std::vector<int>& index = axis == 0 ? layer.xPlanes : layer.zPlanes;
      for (std::size_t i = 0; i < planes.size(); ++i)
        if (i == 0 || i + 1 == planes.size() || reaches(axis, i, y0, y1)) {
          cuts.push_back(planes[i].Coord());
          index.push_back(int(i));
        }
    }
    layer.first = total;
    total += (layer.xs.size() - 1) * (layer.zs.size() - 1);
  }
  if (total > kMostCells) {
    layers_.clear();  // past this, the cells would cost more memory than they save time
    return;
  }
  cellStamp_.assign(total, 0);
  cellCone_.assign(total, -1);
  faceOpenings_.assign(total * 6, {-1, 0});
  openingStore_.clear();
  faceParts_.assign(total * 6, {-1, 0});
  facePartStore_.clear();
  seeds_.assign(layers_.size(), {});
}

std::size_t Visibility::CellIndex(const CellAt& c) const {
  const Layer& layer = layers_[std::size_t(c.layer)];
  return layer.first + std::size_t(c.ix) * (layer.zs.size() - 1) + std::size_t(c.iz);
}

Visibility::Box Visibility::CellBox(const CellAt& c) const {
  const Layer& layer = layers_[std::size_t(c.layer)];
  Box box;
  box.lo = {layer.xs[std::size_t(c.ix)], planes_[1][std::size_t(c.layer)].Coord(),
            layer.zs[std::size_t(c.iz)]};
  box.hi = {layer.xs[std::size_t(c.ix) + 1], planes_[1][std::size_t(c.layer) + 1].Coord(),
            layer.zs[std::size_t(c.iz) + 1]};
  return box;
}

void Visibility::ReachCell(const CellAt& c, const DirectionCone& cone, const ViewSetup& view) {
  if (!ConeMayCoverAPixel(cone, view)) return;
  const std::size_t n = CellIndex(c);
  if (cellStamp_[n] != stamp_) {
    cellStamp_[n] = stamp_;
    cellCone_[n] = int(cones_.size());
    cones_.push_back(cone);
    seeds_[std::size_t(c.layer)].push_back(c);
  } else {
    cones_[std::size_t(cellCone_[n])].Merge(cone);
  }
}

bool Visibility::TraceCells(const ViewSetup& view) {
  cellsOn_ = false;
  visited_.clear();
  if (layers_.empty()) return false;
  const auto& eye = view.eye;
  const auto& ys = planes_[1];
  const long le = long(std::lower_bound(ys.begin(), ys.end(), eye[1], ByCoord) - ys.begin()) - 1;
  if (le < 0 || le + 1 >= long(ys.size())) return false;  // above or below them all
  if (eye[1] - ys[std::size_t(le)].Coord() < kBeside ||
      ys[std::size_t(le) + 1].Coord() - eye[1] < kBeside)
    return false;  // on a plane: no one cell holds the eye
  const Layer& eyeLayer = layers_[std::size_t(le)];
  const long ex = CellOf(eyeLayer.xs, eye[0]), ez = CellOf(eyeLayer.zs, eye[2]);
  if (ex < 0 || ex + 1 >= long(eyeLayer.xs.size()) || ez < 0 || ez + 1 >= long(eyeLayer.zs.size()))
    return false;  // outside the tower
  if (eye[0] - eyeLayer.xs[std::size_t(ex)] < kBeside ||
      eyeLayer.xs[std::size_t(ex) + 1] - eye[0] < kBeside ||
      eye[2] - eyeLayer.zs[std::size_t(ez)] < kBeside ||
      eyeLayer.zs[std::size_t(ez) + 1] - eye[2] < kBeside)
    return false;
  if (++stamp_ == 0) {
    std::fill(cellStamp_.begin(), cellStamp_.end(), 0);
    for (auto& done : panelDone_) std::fill(done.begin(), done.end(), 0);
    coneEdges_.clear();
    stamp_ = 1;
  }
  cones_.clear();
  for (auto& s : seeds_) s.clear();
  ReachCell({int(le), int(ex), int(ez)}, DirectionCone::All(), view);
  // Sight lines only move away from the eye along each axis: upwards past its layer, a layer
  // is reached only from the one below and from within, so once that one is done its cells
  // have all they will get from there. Within a layer the same holds cell by cell, in the
  // order of their steps from the eye's column.
  for (long l = le; l < long(layers_.size()); ++l) TraceLayer(view, int(l), int(le));
  for (long l = le - 1; l >= 0; --l) TraceLayer(view, int(l), int(le));
  cellsOn_ = true;
  return true;
}

void Visibility::TraceLayer(const ViewSetup& view, int l, int le) {
  auto& seeds = seeds_[std::size_t(l)];
  if (seeds.empty()) return;
  const auto& eye = view.eye;
  const Layer& layer = layers_[std::size_t(l)];
  const long ex = CellOf(layer.xs, eye[0]), ez = CellOf(layer.zs, eye[2]);
  auto steps = [&](const CellAt& c) { return std::abs(c.ix - ex) + std::abs(c.iz - ez); };
  // Closer than this to the eye, the near plane may cut a face open.
  const double clearance = view.nearDistance * view.cornerFactor * 1.01 + 1e-3;
  // By steps from the eye's column: each cell after all those that lead into it, as every
  // step leads one further.
  auto& buckets = buckets_;
  const std::size_t most = layer.xs.size() + layer.zs.size();
  if (buckets.size() < most) buckets.resize(most);
  for (std::size_t d = 0; d < most; ++d) buckets[d].clear();
  auto sow = [&] {
    for (const CellAt& c : seeds) buckets[std::size_t(steps(c))].push_back(c);
    seeds.clear();
  };
  sow();
  for (std::size_t d = 0; d < most; ++d)
    for (std::size_t k = 0; k < buckets[d].size(); ++k) {
      const CellAt at = buckets[d][k];
      visited_.push_back(at);
      const DirectionCone cone = cones_[std::size_t(cellCone_[CellIndex(at)])];
      const Box cell = CellBox(at);
      // `faceIndex`: which of the cell's six faces, 2 * axis + (0 low, 1 high).
      auto pass = [&](int axis, double c, const std::array<double, 4>& face, int faceIndex,
                      auto&& into) {
        double d2 = (c - eye[std::size_t(axis)]) * (c - eye[std::size_t(axis)]);
        const std::size_t u = std::size_t(kU[axis]), v = std::size_t(kV[axis]);
        for (int side = 0; side < 2; ++side) {
          const double lo = face[std::size_t(2 * side)], hi = face[std::size_t(2 * side + 1)];
          const double e = eye[side == 0 ? u : v];
          const double gap = e < lo ? lo - e : (e > hi ? e - hi : 0.0);
          d2 += gap * gap;
        }
        const std::array<double, 4>* opens = &face;
        std::size_t count = 1;
        if (d2 >= clearance * clearance) {
          // A face's openings stay as they are while the planes do: found once, kept (first
          // -2: no plane holds the face, which is open all over).
          auto& known = faceOpenings_[CellIndex(at) * 6 + std::size_t(faceIndex)];
          if (known.first == -1) {
            if (const Plane* plane = PlaneAt(axis, c)) {
              plane->OpeningsIn(face[0], face[1], face[2], face[3], openings_);
              known = {int(openingStore_.size()), int(openings_.size())};
              openingStore_.insert(openingStore_.end(), openings_.begin(), openings_.end());
            } else {
              known = {-2, 0};
            }
          }
          if (known.first >= 0) {
            opens = openingStore_.data() + known.first;
            count = std::size_t(known.second);
          }
        }
        for (std::size_t o = 0; o < count; ++o) {
          const std::array<double, 4>& open = opens[o];
          DirectionCone through = cone;
          const bool first = through.IsAll();
          through.ClipThrough(eye, axis, c, open);
          if (first) ClipToView(view, through);
          if (!through.Empty()) into(open, through);
        }
      };
      // Across X and Z, to the next cell of the layer.
      for (int axis : {0, 2}) {
        const long i = axis == 0 ? at.ix : at.iz, e = axis == 0 ? ex : ez;
        const std::vector<double>& cuts = axis == 0 ? layer.xs : layer.zs;
        for (int step = -1; step <= 1; step += 2) {
          if (i != e && (i > e) != (step > 0)) continue;
          const long j = i + step;
          if (j < 0 || j + 1 >= long(cuts.size())) continue;  // out of the tower
          const double c = cuts[std::size_t(step > 0 ? i + 1 : i)];
          const std::array<double, 4> face =
              axis == 0 ? std::array<double, 4>{cell.lo[1], cell.hi[1], cell.lo[2], cell.hi[2]}
                        : std::array<double, 4>{cell.lo[0], cell.hi[0], cell.lo[1], cell.hi[1]};
          CellAt to = at;
          (axis == 0 ? to.ix : to.iz) = int(j);
          pass(axis, c, face, 2 * axis + (step > 0),
               [&](const std::array<double, 4>&, const DirectionCone& through) {
                 ReachCell(to, through, view);
               });
        }
      }
      // Across Y, into the cells of the next layer that each opening lies over.
      for (int step = -1; step <= 1; step += 2) {
        if (l != le && (l > le) != (step > 0)) continue;
        const long m = l + step;
        if (m < 0 || m >= long(layers_.size())) continue;
        const double c = step > 0 ? cell.hi[1] : cell.lo[1];
        const Layer& next = layers_[std::size_t(m)];
        pass(1, c, {cell.lo[0], cell.hi[0], cell.lo[2], cell.hi[2]}, 2 + (step > 0),
             [&](const std::array<double, 4>& open, const DirectionCone& through) {
               const long x0 = std::max(CellOf(next.xs, open[0]), 0l);
               const long z0 = std::max(CellOf(next.zs, open[2]), 0l);
               for (long ix = x0; ix + 1 < long(next.xs.size()) && next.xs[std::size_t(ix)] < open[1]; ++ix)
                 for (long iz = z0; iz + 1 < long(next.zs.size()) && next.zs[std::size_t(iz)] < open[3]; ++iz) {
                   const std::array<double, 4> part = {
                       std::max(open[0], next.xs[std::size_t(ix)]),
                       std::min(open[1], next.xs[std::size_t(ix) + 1]),
                       std::max(open[2], next.zs[std::size_t(iz)]),
                       std::min(open[3], next.zs[std::size_t(iz) + 1])};
                   if (part[0] >= part[1] || part[2] >= part[3]) continue;
                   if (part == open) {  // the opening lies over this one cell
                     ReachCell({int(m), int(ix), int(iz)}, through, view);
                     continue;
                   }
                   DirectionCone piece = through;
                   piece.ClipThrough(eye, 1, c, part);
                   if (!piece.Empty()) ReachCell({int(m), int(ix), int(iz)}, piece, view);
                 }
             });
      }
      sow();
    }
}

void Visibility::ClipToView(const ViewSetup& view, DirectionCone& cone) const {
  const auto& eye = view.eye;
  for (std::size_t f = 0; f < 4 && !cone.Empty(); ++f) {
    const auto& p = view.frustum[f];
    // The four sides pass through the eye; test it, rather than rely on it.
    const double atEye = p[0] * eye[0] + p[1] * eye[1] + p[2] * eye[2] + p[3];
    const double scale = std::abs(p[0]) + std::abs(p[1]) + std::abs(p[2]);
    if (std::abs(atEye) <= 1e-9 * scale * (1 + std::abs(eye[0]) + std::abs(eye[1]) + std::abs(eye[2])))
      cone.Clip({p[0], p[1], p[2]});
  }
}

Visibility::CellVerdict Visibility::CellsSee(const Box& whole, const ViewSetup& view,
                                             bool onePanel) const {
  if (!cellsOn_) return CellVerdict::Unknown;
  // A single panel is shrunk by a hair, as for the shadows: one that only touches an opening's
  // edge, a floor running up to a door, is not seen through it.
  const Box box = onePanel ? Shrunk(whole) : whole;
  const auto& ys = planes_[1];
  const long l0 = std::max(
      long(std::lower_bound(ys.begin(), ys.end(), box.lo[1] - kBeside, ByCoord) - ys.begin()) - 1, 0l);
  long count = 0;
  for (long l = l0; l + 1 < long(ys.size()) && ys[std::size_t(l)].Coord() <= box.hi[1] + kBeside; ++l) {
    const Layer& layer = layers_[std::size_t(l)];
    const long x0 = std::max(CellOf(layer.xs, box.lo[0] - kBeside), 0l);
    const long z0 = std::max(CellOf(layer.zs, box.lo[2] - kBeside), 0l);
    for (long ix = x0; ix + 1 < long(layer.xs.size()) && layer.xs[std::size_t(ix)] <= box.hi[0] + kBeside; ++ix)
      for (long iz = z0; iz + 1 < long(layer.zs.size()) && layer.zs[std::size_t(iz)] <= box.hi[2] + kBeside; ++iz) {
        if (++count > kMostCellsABox) return CellVerdict::Unknown;
        const CellAt at{int(l), int(ix), int(iz)};
        const std::size_t n = CellIndex(at);
        if (cellStamp_[n] != stamp_) continue;
        const DirectionCone& cone = cones_[std::size_t(cellCone_[n])];
        if (cone.IsAll()) return CellVerdict::Seen;
        // The part of the box in this cell; one that only meets it along an edge has nothing
        // on its faces.
        const Box cell = CellBox(at);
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
void Visibility::IndexFacePanels(const std::vector<Group>& groups) {
  for (std::size_t a = 0; a < 3; ++a) {
    facePanels_[a].assign(planes_[a].size(), {});
    for (PlanePanels& list : facePanels_[a]) list.along = a == 0 ? 0 : 1;  // Y, or Z for floors
  }
  facePanelsWhole_ = true;
  panelDone_.resize(groups.size());
  panelHit_.resize(groups.size());
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const auto& panels = *groups[g].panels;
    panelDone_[g].assign(panels.size(), 0);
    panelHit_[g].assign(panels.size(), -1);
    if (mobile_[g]) continue;
    const auto& pos = builtPositions_[g];
    for (std::size_t p = 0; p < panels.size(); ++p) {
      const PanelBounds b = BoundsOf(panels[p]);
      Box box;
      for (std::size_t k = 0; k < 3; ++k) {
        box.lo[k] = b.lo[k] + pos[k];
        box.hi[k] = b.hi[k] + pos[k];
      }
      int a = 0;
      while (a < 3 && box.lo[std::size_t(a)] != box.hi[std::size_t(a)]) ++a;
      if (a == 3) {
        facePanelsWhole_ = false;  // a slanted panel: it lies in no plane
        continue;
      }
      const auto& planes = planes_[std::size_t(a)];
      const auto it = std::lower_bound(planes.begin(), planes.end(), box.lo[std::size_t(a)], ByCoord);
      if (it == planes.end() || it->Coord() != box.lo[std::size_t(a)]) {
        facePanelsWhole_ = false;
        continue;
      }
      const std::size_t u = std::size_t(kU[a]), v = std::size_t(kV[a]);
      PlanePanels& list = facePanels_[std::size_t(a)][std::size_t(it - planes.begin())];
      list.panels.push_back({int(g), int(p), box.lo[u], box.hi[u], box.lo[v], box.hi[v], box,
                             std::uint8_t(1u << a)});
      const std::size_t along = list.along == 0 ? u : v;
      list.tallest = std::max(list.tallest, box.hi[along] - box.lo[along]);
    }
  }
  for (auto& axis : facePanels_)
    for (PlanePanels& list : axis)
      std::sort(list.panels.begin(), list.panels.end(),
                [&](const FacePanel& l, const FacePanel& r) { return list.Low(l) < list.Low(r); });
}

std::pair<std::vector<Visibility::FacePanel>::const_iterator,
          std::vector<Visibility::FacePanel>::const_iterator>
Visibility::PlanePanels::Along(double lo, double hi) const {
  const auto from = std::lower_bound(panels.begin(), panels.end(), lo - tallest,
                                     [&](const FacePanel& p, double x) { return Low(p) < x; });
  const auto to = std::lower_bound(from, panels.end(), hi,
                                   [&](const FacePanel& p, double x) { return Low(p) < x; });
  return {from, to};
}

void Visibility::CollectFromCells(const ViewSetup& view, std::vector<Hit>& out) {
  const auto& eye = view.eye;
  clips_.clear();
  Clip clip;
  for (const CellAt& at : visited_) {
    const int coneIndex = cellCone_[CellIndex(at)];
    const DirectionCone& cone = cones_[std::size_t(coneIndex)];
    const DirectionCone::Prepared seen = cone.Prepare();  // for every panel on its faces
    const Box cell = CellBox(at);
    const Layer& layer = layers_[std::size_t(at.layer)];
    // The planes of the cell's faces, low and high, along each axis.
    const std::size_t planeOf[3][2] = {
        {std::size_t(layer.xPlanes[std::size_t(at.ix)]), std::size_t(layer.xPlanes[std::size_t(at.ix) + 1])},
        {std::size_t(at.layer), std::size_t(at.layer) + 1},
        {std::size_t(layer.zPlanes[std::size_t(at.iz)]), std::size_t(layer.zPlanes[std::size_t(at.iz) + 1])}};
    const std::size_t cellIndex = CellIndex(at);
    for (int a = 0; a < 3; ++a)
      for (int end = 0; end < 2; ++end) {
        const std::size_t ai = std::size_t(a), u = std::size_t(kU[a]), v = std::size_t(kV[a]);
        const PlanePanels& list = facePanels_[ai][planeOf[ai][end]];
        if (list.panels.empty()) continue;
        const double c = end == 0 ? cell.lo[ai] : cell.hi[ai];
        // The panels on a face stay as they are while the planes do: found once, kept.
        auto& known = faceParts_[cellIndex * 6 + std::size_t(2 * a + end)];
        if (known.first < 0) {
          known = {int(facePartStore_.size()), 0};
          const std::size_t along = list.along == 0 ? u : v;
          const auto [from, to] = list.Along(cell.lo[along], cell.hi[along]);
          for (auto it = from; it != to; ++it) {
            // The part of the panel on this face, shrunk by a hair as panels are elsewhere:
            // one that only touches the face along an edge is not on it.
            const FacePanel& fp = *it;
            const std::array<double, 4> part = {std::max(fp.u0, cell.lo[u]), std::min(fp.u1, cell.hi[u]),
                                                std::max(fp.v0, cell.lo[v]), std::min(fp.v1, cell.hi[v])};
            if (part[0] + kShrink >= part[1] - kShrink || part[2] + kShrink >= part[3] - kShrink)
              continue;
            facePartStore_.push_back({fp.group, fp.panel, int(it - list.panels.begin()), part});
            ++known.second;
          }
        }
        for (int n = known.first; n < known.first + known.second; ++n) {
          const FacePart& on = facePartStore_[std::size_t(n)];
          std::uint32_t& done = panelDone_[std::size_t(on.group)][std::size_t(on.panel)];
          int& hit = panelHit_[std::size_t(on.group)][std::size_t(on.panel)];
          const bool decided = done == stamp_;
          // Hidden, or to be drawn whole: nothing this cell sees can change that.
          if (decided && (hit < 0 || out[std::size_t(hit)].clip < 0)) continue;
          const std::array<double, 4>& part = on.part;
          const double u0 = part[0] + kShrink, u1 = part[1] - kShrink;
          const double v0 = part[2] + kShrink, v1 = part[3] - kShrink;
          const bool whole = cone.IsAll();
          if (!whole) {
            std::array<double, 3> lo{}, hi{};
            lo[ai] = hi[ai] = c;
            lo[u] = u0;
            hi[u] = u1;
            lo[v] = v0;
            hi[v] = v1;
            if (seen.Misses(eye, lo, hi)) continue;
          }
          const FacePanel& fp = list.panels[std::size_t(on.index)];
          if (decided) {  // seen through another cell too: the part that shows grows
            int& index = out[std::size_t(hit)].clip;
            if (whole) index = -1;
            else if (ClipToCone(coneIndex, a, c, part, view, clip))
              MergeClips(clips_[std::size_t(index)], clip);
            continue;
          }
          // Seen from this cell: what is left to hide it does not depend on the cell.
          done = stamp_;
          hit = -1;
          if (!InFrustum(fp.box, view)) continue;
          std::array<double, 4> picture{};  // cheaper than the moving planes, and leaves out more
          if (!MayCoverAPixel(fp.box, view, &picture)) continue;
          if (eyeCell_ && HiddenFromEyeCell(fp.box, true)) continue;
          // The moving groups hide only what lies within their picture, here with a pixel to
          // spare.
          const auto& moving = mobilePicture_;
          const bool behindMoving = !mobilePlanes_.empty() && picture[0] >= moving[0] - 1 &&
                                    picture[1] <= moving[1] + 1 && picture[2] >= moving[2] - 1 &&
                                    picture[3] <= moving[3] + 1;
          if (behindMoving && Hidden(fp.box, fp.flat, fp.flat, view, true, false)) continue;
          const double pixels = (picture[1] - picture[0]) * (picture[3] - picture[2]);
          // Cut to what this cell sees of it: worth its cost only where that leaves out more
          // than a few of the rasteriser's blocks.
          const bool cut = !whole && pixels > kClipFrom;
          if (cut) {
            if (!ClipToCone(coneIndex, a, c, part, view, clip)) {
              done = 0;  // not seen from here after all; another cell may see it
              continue;
            }
            clip.panelArea = (fp.u1 - fp.u0) * (fp.v1 - fp.v0);
          }
          double d2 = 0;
          for (std::size_t k = 0; k < 3; ++k) {
            const double d = eye[k] < fp.box.lo[k] ? fp.box.lo[k] - eye[k]
                                                   : (eye[k] > fp.box.hi[k] ? eye[k] - fp.box.hi[k] : 0.0);
            d2 += d * d;
          }
          hit = int(out.size());
          out.push_back({fp.group, fp.panel, d2, cut ? int(clips_.size()) : -1});
          if (cut) clips_.push_back(clip);
        }
      }
  }
  SettleClips(view, out);
}

void Visibility::SettleClips(const ViewSetup& view, std::vector<Hit>& out) {
  // Drawn whole, a panel joins its neighbours in ranges and stacks; clipped, it is drawn on
  // its own. Only a clip that leaves out much of the panel is worth that.
  constexpr double kWorthClipping = 0.6;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    Hit& hit = out[i];
    if (hit.clip >= 0) {
      const Clip& clip = clips_[std::size_t(hit.clip)];
      const std::size_t a = std::size_t(clip.axis), u = std::size_t(kU[clip.axis]),
                        v = std::size_t(kV[clip.axis]);
      const auto [u0, u1, v0, v1] = PointBounds(clip.points.data(), clip.count);
      Box box;
      box.lo[a] = box.hi[a] = clip.coord;
      box.lo[u] = u0;
      box.hi[u] = u1;
      box.lo[v] = v0;
      box.hi[v] = v1;
      if (!MayCoverAPixel(box, view)) continue;
      const double area = std::abs(TwiceSignedArea(clip.points.data(), clip.count)) / 2;
      if (area >= kWorthClipping * clip.panelArea) hit.clip = -1;
    }
    out[kept++] = hit;
  }
  out.resize(kept);
}

bool Visibility::ClipToCone(int cone, int axis, double coord, const std::array<double, 4>& part,
                            const ViewSetup& view, Clip& out) {
  if (coneEdges_.size() < cones_.size()) coneEdges_.resize(cones_.size());
  ConeEdges& edges = coneEdges_[std::size_t(cone)];
  if (edges.stamp != stamp_) {
    edges.stamp = stamp_;
    edges.count = cones_[std::size_t(cone)].EdgeNormals(edges.normals);
    // Tilted outwards by what moves the edge a pixel on the screen, so that no pixel centre
    // near it is lost to rounding: n . (f + a side + b upward) grows by n . side per unit of
    // a, which is a pixel in pixelX.
    constexpr double kPixels = 1.0;
    for (int i = 0; i < edges.count; ++i) {
      auto& n = edges.normals[std::size_t(i)];
      double ns = 0, nu = 0;
      for (std::size_t k = 0; k < 3; ++k) {
        ns += n[k] * view.side[k];
        nu += n[k] * view.upward[k];
      }
      const double tilt = kPixels * std::hypot(ns * view.pixelX, nu * view.pixelY);
      for (std::size_t k = 0; k < 3; ++k) n[k] += tilt * view.forward[k];
    }
  }
  const std::size_t a = std::size_t(axis), u = std::size_t(kU[axis]), v = std::size_t(kV[axis]);
  const auto& eye = view.eye;
  out.axis = axis;
  out.coord = coord;
  auto whole = [&] {
    out.count = 4;
    out.points[0] = {part[0], part[2]};
    out.points[1] = {part[1], part[2]};
    out.points[2] = {part[1], part[3]};
    out.points[3] = {part[0], part[3]};
  };
  whole();
  std::array<std::array<double, 2>, Clip::kMostPoints> kept{};
  for (int i = 0; i < edges.count; ++i) {
    // On the plane, n . (P - eye) is A u + B v + C.
    const auto& n = edges.normals[std::size_t(i)];
    const double A = n[u], B = n[v], C = n[a] * (coord - eye[a]) - n[u] * eye[u] - n[v] * eye[v];
    auto side = [&](const std::array<double, 2>& p) { return A * p[0] + B * p[1] + C; };
    int k = 0;
    bool full = false;
    for (int j = 0; j < out.count && !full; ++j) {
      const auto& p = out.points[std::size_t(j)];
      const auto& q = out.points[std::size_t((j + 1) % out.count)];
      const double sp = side(p), sq = side(q);
      const bool cross = (sp >= 0) != (sq >= 0);
      full = k + int(sp >= 0) + int(cross) > Clip::kMostPoints;
      if (full) break;
      if (sp >= 0) kept[std::size_t(k++)] = p;
      if (cross) {
        const double t = sp / (sp - sq);
        kept[std::size_t(k++)] = {p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])};
      }
    }
    if (full) {
      // Each cut of a convex part adds at most one corner, so this takes a part that rounding
      // has bent out of shape: the whole face part stands for it, which holds all it could.
      whole();
      return true;
    }
    out.count = k;
    std::copy(kept.begin(), kept.begin() + k, out.points.begin());
    if (k < 3) return false;
  }
  return true;
}
