#include "engine/visibility/OccluderPlane.h"

#include <algorithm>

void OccluderPlane::AddRect(double u0, double u1, double v0, double v1) {
  if (u1 > u0 && v1 > v0) rects_.push_back({u0, u1, v0, v1});
}

bool OccluderPlane::RemoveRect(double u0, double u1, double v0, double v1) {
  const Rect2 r{u0, u1, v0, v1};
  const auto it = std::find(rects_.begin(), rects_.end(), r);
  if (it == rects_.end()) return false;
  rects_.erase(it);
  return true;
}

void OccluderPlane::Finish() {
  us_.clear();
  vs_.clear();
  for (const Rect2& r : rects_) {
    us_.push_back(r.u0);
    us_.push_back(r.u1);
    vs_.push_back(r.v0);
    vs_.push_back(r.v1);
  }
  std::sort(us_.begin(), us_.end());
  us_.erase(std::unique(us_.begin(), us_.end()), us_.end());
  std::sort(vs_.begin(), vs_.end());
  vs_.erase(std::unique(vs_.begin(), vs_.end()), vs_.end());
  const std::size_t nu = us_.empty() ? 0 : us_.size() - 1, nv = vs_.empty() ? 0 : vs_.size() - 1;
  std::vector<char> covered(nu * nv, 0);
  for (const Rect2& r : rects_) {
    const std::size_t i0 = std::lower_bound(us_.begin(), us_.end(), r.u0) - us_.begin();
    const std::size_t i1 = std::lower_bound(us_.begin(), us_.end(), r.u1) - us_.begin();
    const std::size_t j0 = std::lower_bound(vs_.begin(), vs_.end(), r.v0) - vs_.begin();
    const std::size_t j1 = std::lower_bound(vs_.begin(), vs_.end(), r.v1) - vs_.begin();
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
}

bool OccluderPlane::UncoveredRects(const Rect2& r, std::vector<Rect2>& out,
                                   OpeningScratch& scratch) const {
  out.clear();
  if (us_.size() < 2 || vs_.size() < 2) return false;
  long i0, i1, j0, j1;
  if (!CellRange(us_, r.u0, r.u1, i0, i1) || !CellRange(vs_, r.v0, r.v1, j0, j1)) return false;
  constexpr long kMostCells = 256;  // past this, the openings are not worth sorting out
  if ((i1 - i0) * (j1 - j0) > kMostCells) return false;
  const long nv = long(vs_.size()) - 1;
  auto open = [&](long i, long j) { return !covered_[std::size_t(i * nv + j)]; };
  // Runs of uncovered cells along v in each row, joined with the same run of the row before.
  auto& cells = scratch.cells;
  auto& active = scratch.active;
  auto& next = scratch.next;  // those that reach the row before, this row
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
      std::size_t run = cells.size();
      for (const std::size_t a : active)
        if (cells[a][2] == j && cells[a][3] == k) run = a;
      if (run == cells.size()) {
        constexpr std::size_t kMostOpenings = 8;  // a sieve of holes hides little past it
        if (cells.size() == kMostOpenings) return false;
        cells.push_back({i, i + 1, j, k});
      }
      cells[run][1] = i + 1;
      next.push_back(run);
      j = k;
    }
    active.swap(next);
  }
  for (const auto& c : cells)
    out.push_back({us_[std::size_t(c[0])], us_[std::size_t(c[1])], vs_[std::size_t(c[2])],
                   vs_[std::size_t(c[3])]});
  return !out.empty();
}

void OccluderPlane::OpeningsIn(const Rect2& r, std::vector<Rect2>& out,
                               OpeningScratch& scratch) const {
  const auto [u0, u1, v0, v1] = r;
  out.clear();
  if (us_.size() < 2 || vs_.size() < 2) {
    out.push_back(r);
    return;
  }
  // Past the plane's panels all is open.
  const double iu0 = std::max(u0, us_.front()), iu1 = std::min(u1, us_.back());
  const double iv0 = std::max(v0, vs_.front()), iv1 = std::min(v1, vs_.back());
  if (iu0 >= iu1 || iv0 >= iv1) {
    out.push_back(r);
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
  std::vector<Rect2>& rects = scratch.rects;
  if (!UncoveredRects({iu0, iu1, iv0, iv1}, rects, scratch)) {
    out.push_back({iu0, iu1, iv0, iv1});
    return;
  }
  for (const Rect2& u : rects) {
    const Rect2 clipped = {std::max(u.u0, iu0), std::min(u.u1, iu1), std::max(u.v0, iv0),
                           std::min(u.v1, iv1)};
    if (clipped.u0 < clipped.u1 && clipped.v0 < clipped.v1) out.push_back(clipped);
  }
}
