/*
 * Turns the rectangles of one plane into a grid cut at their edges, and finds the parts of a given
 * rectangle that they leave open. AddRect and RemoveRect change only the list of rectangles;
 * queries go on answering from the old grid until Finish is run. OpeningsIn counts the area past
 * the grid as open, settles wholly covered and wholly open areas from the prefix sums, and leaves
 * mixed ones to UncoveredRects, which joins cells into a few rectangles or gives up.
 */
#include "engine/visibility/OccluderPlane.h"

#include <algorithm>

void OccluderPlane::AddRect(double u0, double u1, double v0, double v1) {
  // A rectangle without area would add cuts but cover nothing, so it is dropped; RemoveRect later
  // finds none for it.
  if (u1 > u0 && v1 > v0) rects_.push_back({u0, u1, v0, v1});
}

bool OccluderPlane::RemoveRect(double u0, double u1, double v0, double v1) {
  const Rect2 r{u0, u1, v0, v1};
  // Equal rectangles are held separately and one goes per call, so where two panels coincide the
  // area stays covered until both are out. Erasing keeps the order of the rest, which operator==
  // compares.
  const auto it = std::find(rects_.begin(), rects_.end(), r);
  if (it == rects_.end()) return false;
  rects_.erase(it);
  return true;
}

void OccluderPlane::Finish() {
  us_.clear();
  vs_.clear();
  us_.reserve(2 * rects_.size());
  vs_.reserve(2 * rects_.size());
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
  // A row of n cuts bounds n - 1 cells; the test for empty keeps the unsigned size from wrapping
  // round when no rectangle is left.
  const std::size_t nu = us_.empty() ? 0 : us_.size() - 1, nv = vs_.empty() ? 0 : vs_.size() - 1;
  covered_.assign(nu * nv, 0);
  char* covered = covered_.data();
  const double* us = us_.data();
  const double* vs = vs_.data();
  for (const Rect2& r : rects_) {
    // Every end is among the cuts: the first cut not below it is the one equal to it.
    const std::size_t i0 = std::size_t(std::lower_bound(us, us + us_.size(), r.u0) - us);
    const std::size_t i1 = std::size_t(std::lower_bound(us + i0, us + us_.size(), r.u1) - us);
    const std::size_t j0 = std::size_t(std::lower_bound(vs, vs + vs_.size(), r.v0) - vs);
    const std::size_t j1 = std::size_t(std::lower_bound(vs + j0, vs + vs_.size(), r.v1) - vs);
    for (std::size_t i = i0; i < i1; ++i) std::fill(covered + i * nv + j0, covered + i * nv + j1, 1);
  }
  // Prefix sums, a row at a time: each cell adds the uncovered cells left of it in its row to
  // the sum of the row before.
  const std::size_t w = nv + 1;
  // One row and column more than the cells, both zero at the start, so that queries at the grid's
  // low edge need no special case. With cuts 0, 1, 2 both ways and the cells (0,0) and (1,1)
  // covered, the rows are 0 0 0, 0 0 1 and 0 1 2.
  uncovered_.resize(w * (nu + 1));
  int* sums = uncovered_.data();
  std::fill(sums, sums + w, 0);
  for (std::size_t i = 0; i < nu; ++i) {
    const int* above = sums + i * w;
    int* row = sums + (i + 1) * w;
    const char* cells = covered + i * nv;
    int run = 0;
    row[0] = 0;
    for (std::size_t j = 0; j < nv; ++j) {
      run += cells[j] ? 0 : 1;
      row[j + 1] = above[j + 1] + run;
    }
  }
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
      // Only a run with the same two ends extends a rectangle. Rows open over columns [0,3), [0,3)
      // and [0,2) give two: rows 0 to 2 by columns 0 to 3, and rows 2 to 3 by columns 0 to 2.
      for (const std::size_t a : active)
        if (cells[a][2] == j && cells[a][3] == k) run = a;
      if (run == cells.size()) {
        constexpr std::size_t kMostOpenings = 8;  // a sieve of holes hides little past it
        // Giving up here leaves `out` empty, since rectangles are copied to it only after the
        // walk.
        if (cells.size() == kMostOpenings) return false;
        cells.push_back({i, i + 1, j, k});
      }
      cells[run][1] = i + 1;
      next.push_back(run);
      j = k;
    }
    // A rectangle not continued in this row drops out, so that a later row with the same run
    // cannot join it across a covered gap.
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
  // The side strips take the full height and the other two only the width between them, so none
  // overlap. For 0 to 10 both ways round a grid of 2 to 6 by 3 to 5, they are 0-2 by 0-10, 6-10 by
  // 0-10, 2-6 by 0-3 and 2-6 by 5-10.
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
  // The caller's `out` must not be this vector: it is cleared and refilled while `out` already
  // holds the strips.
  std::vector<Rect2>& rects = scratch.rects;
  if (!UncoveredRects({iu0, iu1, iv0, iv1}, rects, scratch)) {
    // Some cell is open here, so failure means too many cells or openings; the whole inner part
    // then counts as open, covered cells included, so that no opening is missed.
    out.push_back({iu0, iu1, iv0, iv1});
    return;
  }
  for (const Rect2& u : rects) {
    const Rect2 clipped = {std::max(u.u0, iu0), std::min(u.u1, iu1), std::max(u.v0, iv0),
                           std::min(u.v1, iv1)};
    if (clipped.u0 < clipped.u1 && clipped.v0 < clipped.v1) out.push_back(clipped);
  }
}
