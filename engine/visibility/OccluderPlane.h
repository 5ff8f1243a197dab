#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "engine/visibility/Rect2.h"

// The cells [c0, c1) between cuts from the one holding `lo` to the one holding `hi`; false
// when the range reaches past the cuts.
inline bool CellRange(const std::vector<double>& cuts, double lo, double hi, long& c0, long& c1) {
  c0 = long(std::upper_bound(cuts.begin(), cuts.end(), lo) - cuts.begin()) - 1;
  c1 = long(std::lower_bound(cuts.begin(), cuts.end(), hi) - cuts.begin());
  if (c0 < 0 || c1 >= long(cuts.size())) return false;
  if (c1 <= c0) c1 = c0 + 1;
  return c1 <= long(cuts.size()) - 1;
}

// Working room of the uncovered-rectangle search, kept by the caller from frame to frame.
struct OpeningScratch {
  std::vector<std::array<long, 4>> cells;  // i0, i1, j0, j1 of each rectangle
  std::vector<std::size_t> active, next;
  std::vector<Rect2> rects;
};

// An occluder plane: the axis-aligned plane across `axis` at `coord` in which panels lie, with
// the union of those panels as its opaque part. The panels' edges cut the plane into a grid of
// cells, each covered or not; prefix sums over the grid tell in constant time whether a
// rectangle is wholly covered.
class OccluderPlane {
 public:
  OccluderPlane(int axis, double coord) : axis_(axis), coord_(coord) {}
  void AddRect(double u0, double u1, double v0, double v1);
  // Room for `count` rectangles in all, so that adding them grows nothing.
  void Reserve(std::size_t count) { rects_.reserve(count); }
  // Takes out a rectangle added before, the same to the bit; false when there is none.
  bool RemoveRect(double u0, double u1, double v0, double v1);
  bool Empty() const { return rects_.empty(); }
  // Builds the grid from the rectangles added; after more are added or taken out, it is built
  // again.
  void Finish();
  bool Covers(const Rect2& r) const {
    if (us_.size() < 2 || vs_.size() < 2) return false;
    // Cells [i0, i1) x [j0, j1): from the one holding the low end to the one holding the high
    // end.
    long i0, i1, j0, j1;
    if (!CellRange(us_, r.u0, r.u1, i0, i1) || !CellRange(vs_, r.v0, r.v1, j0, j1)) return false;
    const long w = long(vs_.size());
    const int count = uncovered_[i1 * w + j1] - uncovered_[i0 * w + j1] - uncovered_[i1 * w + j0] +
                      uncovered_[i0 * w + j0];
    return count == 0;
  }
  // The uncovered cells that `r` touches, joined into rectangles: whole cells, so that their
  // sides are where the plane's panels end. False when there are none, too many cells to sort
  // out, or the area reaches past the plane.
  bool UncoveredRects(const Rect2& r, std::vector<Rect2>& out, OpeningScratch& scratch) const;
  // The uncovered parts of `r`, as rectangles within it: none when it is all covered. Where
  // there are too many to sort out, some stand for a larger part than they are.
  void OpeningsIn(const Rect2& r, std::vector<Rect2>& out, OpeningScratch& scratch) const;
  int Axis() const { return axis_; }
  double Coord() const { return coord_; }
  // The same rectangles in the same order, and the same grid.
  bool operator==(const OccluderPlane&) const = default;
  // What Finish made: the rectangles, the cuts along u and v, the covered cells (row by row
  // along u) and the prefix sums of the uncovered ones.
  const std::vector<Rect2>& Rects() const { return rects_; }
  const std::vector<double>& UCuts() const { return us_; }
  const std::vector<double>& VCuts() const { return vs_; }
  const std::vector<char>& CoveredCells() const { return covered_; }
  const std::vector<int>& UncoveredSums() const { return uncovered_; }

 private:
  int axis_;
  double coord_;
  std::vector<Rect2> rects_;
  std::vector<double> us_, vs_;
  std::vector<int> uncovered_;  // prefix sums of uncovered cells, (us+1) x (vs+1)
  std::vector<char> covered_;   // per cell, us x vs
};

// For searching planes sorted by their coordinate.
inline bool ByCoord(const OccluderPlane& p, double v) { return p.Coord() < v; }
