// The cells between the occluder planes, and the sight lines that reach each of them.
//
// Consecutive planes along each axis cut space into boxes, the cells; no panel lies inside
// one, only on their faces. A sight line from the eye runs through a chain of cells, passing
// from one to the next through the uncovered part of the face between them, until it meets a
// panel on a face. Walking the cells outwards from the eye's own, each keeps the cone of the
// sight lines that can reach it: the cone it came through, cut down to each opening it
// passes. A box none of whose cells' cones reach it is hidden.
#include <algorithm>
#include <cmath>

#include "engine/gl/Visibility.h"

namespace {
constexpr int kU[3] = {1, 0, 0};
constexpr int kV[3] = {2, 2, 1};
constexpr double kBeside = 1e-6;
// A box over more cells than this is not worth looking up: its children are.
constexpr long kMostCellsABox = 512;
constexpr std::size_t kMostCellsAnAxis = 30000;  // the nodes keep their cells in 16 bits
constexpr std::size_t kMostCells = std::size_t(1) << 22;
// As the shadows' boxes are shrunk: a panel that only touches a face's edge is not on it.
constexpr double kShrinkCells = 1e-5;
}  // namespace

void Visibility::BuildCells() {
  std::size_t total = 1;
  for (std::size_t a = 0; a < 3; ++a) {
    cellCount_[a] = planes_[a].size() < 2 ? 0 : planes_[a].size() - 1;
    // Past these, the cells would cost more memory than they save time: none are made.
    if (cellCount_[a] > kMostCellsAnAxis) total = 0;
    total *= cellCount_[a];
  }
  if (total > kMostCells) total = 0;
  cellStamp_.assign(total, 0);
  cellCone_.assign(total, -1);
  columnStamp_.assign(cellCount_[0] * cellCount_[2], 0);
  ++cellsBuilt_;
  columnReach_.assign(cellCount_[0] * cellCount_[2], {0, 0});
  stamp_ = 0;
}

std::size_t Visibility::CellIndex(const std::array<long, 3>& i) const {
  return (std::size_t(i[0]) * cellCount_[1] + std::size_t(i[1])) * cellCount_[2] +
         std::size_t(i[2]);
}

bool Visibility::TraceCells(const ViewSetup& view) {
  cellsOn_ = false;
  const auto& eye = view.eye;
  if (cellStamp_.empty()) return false;
  for (std::size_t a = 0; a < 3; ++a) {
    const auto& planes = planes_[a];
    const auto above = std::lower_bound(planes.begin(), planes.end(), eye[a], ByCoord);
    if (above == planes.begin() || above == planes.end()) return false;  // outside them all
    if (above->Coord() - eye[a] < kBeside || eye[a] - std::prev(above)->Coord() < kBeside)
      return false;  // on a plane: no one cell holds the eye
    eyeCellIndex_[a] = long(std::prev(above) - planes.begin());
  }
  if (++stamp_ == 0) {
    std::fill(cellStamp_.begin(), cellStamp_.end(), 0);
    std::fill(columnStamp_.begin(), columnStamp_.end(), 0);
    for (auto& done : panelDone_) std::fill(done.begin(), done.end(), 0);
    stamp_ = 1;
  }
  cones_.clear();
  cellQueue_.clear();
  const std::size_t start = CellIndex(eyeCellIndex_);
  cellStamp_[start] = stamp_;
  cellCone_[start] = 0;
  cones_.push_back(DirectionCone::All());
  cellQueue_.push_back(eyeCellIndex_);
  // Closer than this to the eye, the near plane may cut a face open.
  const double clearance = view.nearDistance * view.cornerFactor * 1.01 + 1e-3;
  // Each step leads one cell further from the eye's, so the queue meets every cell after all
  // those that lead into it: its cone is whole when its turn comes.
  for (std::size_t q = 0; q < cellQueue_.size(); ++q) {
    const std::array<long, 3> at = cellQueue_[q];
    const DirectionCone cone = cones_[std::size_t(cellCone_[CellIndex(at)])];
    const std::size_t column = std::size_t(at[0]) * cellCount_[2] + std::size_t(at[2]);
    if (columnStamp_[column] != stamp_) {
      columnStamp_[column] = stamp_;
      columnReach_[column] = {at[1], at[1]};
    } else {
      columnReach_[column] = {std::min(columnReach_[column][0], at[1]),
                              std::max(columnReach_[column][1], at[1])};
    }
    Box cell;
    for (std::size_t a = 0; a < 3; ++a) {
      cell.lo[a] = planes_[a][std::size_t(at[a])].Coord();
      cell.hi[a] = planes_[a][std::size_t(at[a]) + 1].Coord();
    }
    for (int b = 0; b < 3; ++b) {
      const std::size_t bi = std::size_t(b);
      for (int step = -1; step <= 1; step += 2) {
        // Past the eye's own slab, sight lines only move away from it.
        const long fromEye = at[bi] - eyeCellIndex_[bi];
        if (fromEye != 0 && (fromEye > 0) != (step > 0)) continue;
        std::array<long, 3> next = at;
        next[bi] += step;
        if (next[bi] < 0 || next[bi] >= long(cellCount_[bi])) continue;  // out of the tower
        const Plane& plane = planes_[bi][std::size_t(step > 0 ? at[bi] + 1 : at[bi])];
        const double c = plane.Coord();
        const std::size_t u = std::size_t(kU[b]), v = std::size_t(kV[b]);
        const std::array<double, 4> face = {cell.lo[u], cell.hi[u], cell.lo[v], cell.hi[v]};
        double d2 = (c - eye[bi]) * (c - eye[bi]);
        for (const std::size_t k : {u, v}) {
          const double lo = k == u ? face[0] : face[2], hi = k == u ? face[1] : face[3];
          const double d = eye[k] < lo ? lo - eye[k] : (eye[k] > hi ? eye[k] - hi : 0.0);
          d2 += d * d;
        }
        if (d2 < clearance * clearance)
          openings_.assign(1, face);
        else
          plane.OpeningsIn(face[0], face[1], face[2], face[3], openings_);
        for (const auto& open : openings_) {
          DirectionCone through = cone;
          const bool first = through.IsAll();
          through.ClipThrough(eye, b, c, open);
          if (first)
            for (std::size_t f = 0; f < 4 && !through.Empty(); ++f) {
              const auto& p = view.frustum[f];
              // The four sides pass through the eye; test it, rather than rely on it.
              const double atEye = p[0] * eye[0] + p[1] * eye[1] + p[2] * eye[2] + p[3];
              const double scale = std::abs(p[0]) + std::abs(p[1]) + std::abs(p[2]);
              if (std::abs(atEye) <= 1e-9 * scale * (1 + std::abs(eye[0]) + std::abs(eye[1]) +
                                                      std::abs(eye[2])))
                through.Clip({p[0], p[1], p[2]});
            }
          if (through.Empty()) continue;
          const std::size_t n = CellIndex(next);
          if (cellStamp_[n] != stamp_) {
            cellStamp_[n] = stamp_;
            cellCone_[n] = int(cones_.size());
            cones_.push_back(through);
            cellQueue_.push_back(next);
          } else {
            cones_[std::size_t(cellCone_[n])].Merge(through);
          }
        }
      }
    }
  }
  cellsOn_ = true;
  return true;
}

Visibility::CellVerdict Visibility::CellsSee(const Box& whole, const ViewSetup& view,
                                             bool onePanel, const Node* node) const {
  if (!cellsOn_) return CellVerdict::Unknown;
  // A single panel is shrunk by a hair, as for the shadows: one that only touches an opening's
  // edge, a floor running up to a door, is not seen through it.
  const Box box = onePanel ? Shrunk(whole) : whole;
  std::array<long, 3> first{}, last{};
  if (node && node->cellsFor == cellsBuilt_) {
    if (node->cells[0] < 0) return CellVerdict::Unknown;
    for (std::size_t a = 0; a < 3; ++a) {
      first[a] = node->cells[a];
      last[a] = node->cells[a + 3];
    }
  } else {
    long count = 1;
    bool known = true;
    for (std::size_t a = 0; a < 3 && known; ++a) {
      const auto& planes = planes_[a];
      // The cells whose closed extent meets the box's, widened by a hair.
      const double lo = box.lo[a] - kBeside, hi = box.hi[a] + kBeside;
      first[a] =
          long(std::lower_bound(planes.begin(), planes.end(), lo, ByCoord) - planes.begin()) - 1;
      last[a] = long(std::upper_bound(planes.begin(), planes.end(), hi,
                                      [](double x, const Plane& p) { return x < p.Coord(); }) -
                     planes.begin()) -
                1;
      first[a] = std::max(first[a], 0l);
      last[a] = std::min(last[a], long(cellCount_[a]) - 1);
      count *= last[a] - first[a] + 1;
      known = last[a] >= first[a] && count <= kMostCellsABox;
    }
    if (node) {
      node->cellsFor = cellsBuilt_;
      for (std::size_t a = 0; a < 3; ++a) {
        node->cells[a] = std::int16_t(known ? first[a] : -1);
        node->cells[a + 3] = std::int16_t(known ? last[a] : -1);
      }
    }
    if (!known) return CellVerdict::Unknown;
  }
  std::array<long, 3> at{};
  for (at[0] = first[0]; at[0] <= last[0]; ++at[0])
    for (at[2] = first[2]; at[2] <= last[2]; ++at[2]) {
      const std::size_t column = std::size_t(at[0]) * cellCount_[2] + std::size_t(at[2]);
      if (columnStamp_[column] != stamp_) continue;
      const long y0 = std::max(first[1], columnReach_[column][0]);
      const long y1 = std::min(last[1], columnReach_[column][1]);
      for (at[1] = y0; at[1] <= y1; ++at[1]) {
        const std::size_t n = CellIndex(at);
        if (cellStamp_[n] != stamp_) continue;
        const DirectionCone& cone = cones_[std::size_t(cellCone_[n])];
        if (cone.IsAll()) return CellVerdict::Seen;
        // The part of the box in this cell; one that only meets it along an edge has nothing
        // on its faces.
        std::array<double, 3> lo{}, hi{};
        int flat = 0;
        for (std::size_t a = 0; a < 3; ++a) {
          lo[a] = std::max(box.lo[a], planes_[a][std::size_t(at[a])].Coord());
          hi[a] = std::min(box.hi[a], planes_[a][std::size_t(at[a]) + 1].Coord());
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
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const auto& panels = *groups[g].panels;
    panelDone_[g].assign(panels.size(), 0);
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
      std::sort(list.panels.begin(), list.panels.end(), [&](const FacePanel& l, const FacePanel& r) {
        return list.along == 0 ? l.u0 < r.u0 : l.v0 < r.v0;
      });
}

void Visibility::CollectFromCells(const ViewSetup& view, std::vector<Hit>& out) {
  const auto& eye = view.eye;
  for (const std::array<long, 3>& at : cellQueue_) {
    const DirectionCone& cone = cones_[std::size_t(cellCone_[CellIndex(at)])];
    Box cell;
    for (std::size_t a = 0; a < 3; ++a) {
      cell.lo[a] = planes_[a][std::size_t(at[a])].Coord();
      cell.hi[a] = planes_[a][std::size_t(at[a]) + 1].Coord();
    }
    for (int a = 0; a < 3; ++a)
      for (int end = 0; end < 2; ++end) {
        const std::size_t ai = std::size_t(a), u = std::size_t(kU[a]), v = std::size_t(kV[a]);
        const PlanePanels& list = facePanels_[ai][std::size_t(at[ai]) + std::size_t(end)];
        if (list.panels.empty()) continue;
        const double c = end == 0 ? cell.lo[ai] : cell.hi[ai];
        // Those whose range along the sorted coordinate meets the face's: starting below its
        // top, and not so far below that even the tallest of them would end short of it.
        const bool byU = list.along == 0;
        const std::size_t along = byU ? u : v;
        auto low = [byU](const FacePanel& p) { return byU ? p.u0 : p.v0; };
        auto from = std::lower_bound(
            list.panels.begin(), list.panels.end(), cell.lo[along] - list.tallest,
            [&](const FacePanel& p, double x) { return low(p) < x; });
        for (auto it = from; it != list.panels.end() && low(*it) < cell.hi[along]; ++it) {
          const FacePanel& fp = *it;
          std::uint32_t& done = panelDone_[std::size_t(fp.group)][std::size_t(fp.panel)];
          if (done == stamp_) continue;
          // The part of the panel on this face, shrunk by a hair as panels are elsewhere: one
          // that only touches the face along an edge is not on it.
          const double u0 = std::max(fp.u0, cell.lo[u]) + kShrinkCells;
          const double u1 = std::min(fp.u1, cell.hi[u]) - kShrinkCells;
          const double v0 = std::max(fp.v0, cell.lo[v]) + kShrinkCells;
          const double v1 = std::min(fp.v1, cell.hi[v]) - kShrinkCells;
          if (u0 >= u1 || v0 >= v1) continue;
          if (!cone.IsAll()) {
            std::array<double, 3> lo{}, hi{};
            lo[ai] = hi[ai] = c;
            lo[u] = u0;
            hi[u] = u1;
            lo[v] = v0;
            hi[v] = v1;
            if (cone.Misses(eye, lo, hi)) continue;
          }
          // Seen from this cell: what is left to hide it does not depend on the cell.
          done = stamp_;
          if (!InFrustum(fp.box, view)) continue;
          if (eyeCell_ && HiddenFromEyeCell(fp.box, true)) continue;
          if (Hidden(fp.box, fp.flat, fp.flat, view, true, false)) continue;
          double d2 = 0;
          for (std::size_t k = 0; k < 3; ++k) {
            const double d = eye[k] < fp.box.lo[k] ? fp.box.lo[k] - eye[k]
                                                   : (eye[k] > fp.box.hi[k] ? eye[k] - fp.box.hi[k] : 0.0);
            d2 += d * d;
          }
          out.push_back({fp.group, fp.panel, d2});
        }
      }
  }
}
