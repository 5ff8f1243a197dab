#include "engine/gl/OcclusionBuffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();

// Sets bits [lo, hi] of a row.
bool AllSet(const std::uint64_t* row, int lo, int hi) {
  for (int w = lo >> 6; w <= (hi >> 6); ++w) {
    const int a = std::max(lo, w << 6) - (w << 6), b = std::min(hi, (w << 6) + 63) - (w << 6);
    const std::uint64_t mask = (b == 63 ? ~0ull : ((1ull << (b + 1)) - 1)) & ~((1ull << a) - 1);
    if ((row[w] & mask) != mask) return false;
  }
  return true;
}
}  // namespace

void OcclusionBuffer::Begin(const ViewSetup& view) {
  view_ = &view;
  width_ = std::max(1, view.width);
  height_ = std::max(1, view.height);
  words_ = (width_ + 63) / 64;
  cols_ = (width_ + kCell - 1) / kCell;
  rows_ = (height_ + kCell - 1) / kCell;
  blockCols_ = (cols_ + kBlock - 1) / kBlock;
  blockRows_ = (rows_ + kBlock - 1) / kBlock;
  bits_.assign(std::size_t(words_) * std::size_t(height_), 0);
  eroded_.resize(bits_.size());
  partialDepth_.assign(std::size_t(cols_) * std::size_t(rows_), -kInf);
  fullDepth_.assign(partialDepth_.size(), kInf);
  stamp_.assign(partialDepth_.size(), 0);
  stampNow_ = 0;
  cellDepth_.assign(partialDepth_.size(), kInf);
  cellFull_.assign(partialDepth_.size(), 0);
  blockDepth_.assign(std::size_t(blockCols_) * std::size_t(blockRows_), kInf);
  spanLo_.resize(std::size_t(height_));
  spanHi_.resize(std::size_t(height_));
}

bool OcclusionBuffer::Project(const Quad& quad, Projected& out) const {
  const auto& m = view_->viewProj;
  std::array<std::array<double, 4>, 8> a{}, b{};
  int n = 4;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& p = quad[i];
    for (std::size_t r = 0; r < 4; ++r)
      a[i][r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
  }
  // Near plane z >= -w, far plane z <= w, as the rasteriser clips; w is the view depth.
  for (int plane = 0; plane < 2; ++plane) {
    auto dist = [&](const std::array<double, 4>& c) {
      return plane == 0 ? c[2] + c[3] : c[3] - c[2];
    };
    int kept = 0;
    for (int i = 0; i < n; ++i) {
      const auto& p = a[std::size_t(i)];
      const auto& q = a[std::size_t((i + 1) % n)];
      const double dp = dist(p), dq = dist(q);
      if (dp >= 0) b[std::size_t(kept++)] = p;
      if ((dp >= 0) != (dq >= 0)) {
        const double t = dp / (dp - dq);
        std::array<double, 4> c;
        for (std::size_t k = 0; k < 4; ++k) c[k] = p[k] + t * (q[k] - p[k]);
        b[std::size_t(kept++)] = c;
      }
    }
    n = kept;
    a = b;
    if (n < 3) return false;
  }
  out.count = n;
  for (int i = 0; i < n; ++i) {
    const auto& c = a[std::size_t(i)];
    const double w = std::max(c[3], 1e-12);
    out.v[std::size_t(i)] = {(c[0] / w * 0.5 + 0.5) * width_, (c[1] / w * 0.5 + 0.5) * height_,
                             c[3]};
  }
  return true;
}

// 1 / depth is affine on the screen: fit it through the corner triangle of largest area.
bool OcclusionBuffer::FitInverseDepth(const Projected& poly, double& ga, double& gb, double& gc) {
  double bestDet = 0;
  for (int j = 1; j + 1 < poly.count; ++j) {
    const auto& p0 = poly.v[0];
    const auto& p1 = poly.v[std::size_t(j)];
    const auto& p2 = poly.v[std::size_t(j + 1)];
    const double det = (p1[0] - p0[0]) * (p2[1] - p0[1]) - (p2[0] - p0[0]) * (p1[1] - p0[1]);
    if (std::abs(det) <= std::abs(bestDet)) continue;
    bestDet = det;
    const double i0 = 1 / p0[2], i1 = 1 / p1[2], i2 = 1 / p2[2];
    ga = ((i1 - i0) * (p2[1] - p0[1]) - (i2 - i0) * (p1[1] - p0[1])) / det;
    gb = ((i2 - i0) * (p1[0] - p0[0]) - (i1 - i0) * (p2[0] - p0[0])) / det;
    gc = i0 - ga * p0[0] - gb * p0[1];
  }
  return std::abs(bestDet) > 1e-6;
}

void OcclusionBuffer::AddOccluder(const Quad& quad) {
  Projected poly;
  if (!Project(quad, poly)) return;
  const int n = poly.count;
  double area = 0, minY = kInf, maxY = -kInf;
  for (int i = 0; i < n; ++i) {
    const auto& p = poly.v[std::size_t(i)];
    const auto& q = poly.v[std::size_t((i + 1) % n)];
    area += p[0] * q[1] - q[0] * p[1];
    minY = std::min(minY, p[1]);
    maxY = std::max(maxY, p[1]);
  }
  // Small or edge-on occluders hide too little to pay for their drawing.
  if (std::abs(area) < 2.0 * kMinOccluderArea) return;
  double ga = 0, gb = 0, gc = 0;
  if (!FitInverseDepth(poly, ga, gb, gc)) return;

  // Spans at pixel centres: pixel x is covered when x + 0.5 lies within the polygon's row.
  const int y0 = std::max(0, int(std::ceil(minY - 0.5)));
  const int y1 = std::min(height_ - 1, int(std::floor(maxY - 0.5)));
  if (y0 > y1) return;
  const double s = area > 0 ? 1.0 : -1.0;
  ++stampNow_;
  touched_.clear();
  for (int y = y0; y <= y1; ++y) {
    const double yc = y + 0.5;
    double lo = -kInf, hi = kInf;
    bool empty = false;
    for (int i = 0; i < n && !empty; ++i) {
      const auto& p = poly.v[std::size_t(i)];
      const auto& q = poly.v[std::size_t((i + 1) % n)];
      // Inside: s * cross(q - p, x - p) >= 0, solved for x on this row.
      const double ex = q[0] - p[0], ey = q[1] - p[1];
      const double k = s * ey, rhs = s * (ex * (yc - p[1]) + ey * p[0]);
      if (k > 0) hi = std::min(hi, rhs / k);
      else if (k < 0) lo = std::max(lo, rhs / k);
      else if (rhs < 0) empty = true;
    }
    int xl = 0, xr = -1;
    if (!empty) {
      xl = int(std::max(-1.0, std::ceil(lo - 0.5)));
      xr = int(std::min(double(width_), std::floor(hi - 0.5)));
    }
    spanLo_[std::size_t(y)] = xl;
    spanHi_[std::size_t(y)] = xr;
    const int cl = std::max(xl, 0), cr = std::min(xr, width_ - 1);
    if (cl > cr) continue;
    // Cover the span, noting the cells in which it covers pixels no earlier occluder had.
    std::uint64_t* row = bits_.data() + std::size_t(y) * std::size_t(words_);
    const int r = y / kCell;
    for (int w = cl >> 6; w <= (cr >> 6); ++w) {
      const int a = std::max(cl, w << 6) - (w << 6), b = std::min(cr, (w << 6) + 63) - (w << 6);
      const std::uint64_t mask = (b == 63 ? ~0ull : ((1ull << (b + 1)) - 1)) & ~((1ull << a) - 1);
      const std::uint64_t fresh = mask & ~row[w];
      row[w] |= mask;
      if (!fresh) continue;
      for (int byte = 0; byte < 8; ++byte) {
        if (!((fresh >> (byte * 8)) & 0xFF)) continue;
        const std::size_t k = std::size_t(r) * std::size_t(cols_) + std::size_t(w * 8 + byte);
        if (stamp_[k] != stampNow_) {
          stamp_[k] = stampNow_;
          touched_.push_back(k);
        }
      }
    }
  }
  // Per cell: the occluder's farthest reach in it, from 1 / depth at the cell's corners.
  auto reach = [&](int c, int r) {
    double minInv = kInf;
    for (int dy = 0; dy <= 1; ++dy)
      for (int dx = 0; dx <= 1; ++dx)
        minInv = std::min(minInv, ga * double((c + dx) * kCell) + gb * double((r + dy) * kCell) + gc);
    return minInv > 0 ? 1 / minInv : kInf;
  };
  for (int r = y0 / kCell; r <= y1 / kCell; ++r) {
    // Touched: any row of the cell; whole: every row from one above to one below the cell,
    // with a pixel to spare at each side, so that rounding cannot open a gap in it.
    int touchLo = width_, touchHi = -1, wholeLo = -1, wholeHi = width_;
    bool whole = true;
    for (int y = r * kCell - 1; y <= r * kCell + kCell; ++y) {
      if (y < 0 || y >= height_) continue;  // beyond the view: nothing to cover
      const bool inside = y >= r * kCell && y < r * kCell + kCell;
      if (y < y0 || y > y1 || spanLo_[std::size_t(y)] > spanHi_[std::size_t(y)]) {
        whole = false;
        continue;
      }
      if (inside) {
        touchLo = std::min(touchLo, spanLo_[std::size_t(y)]);
        touchHi = std::max(touchHi, spanHi_[std::size_t(y)]);
      }
      wholeLo = std::max(wholeLo, spanLo_[std::size_t(y)]);
      wholeHi = std::min(wholeHi, spanHi_[std::size_t(y)]);
    }
    if (!whole || touchLo > touchHi) continue;
    const int c0 = std::max(0, touchLo / kCell), c1 = std::min(cols_ - 1, std::max(0, touchHi) / kCell);
    for (int c = c0; c <= c1; ++c) {
      const std::size_t k = std::size_t(r) * std::size_t(cols_) + std::size_t(c);
      const int x0 = c * kCell - 1, x1 = c * kCell + kCell;
      if ((x0 < 0 || x0 >= wholeLo) && (x1 >= width_ || x1 <= wholeHi))
        fullDepth_[k] = std::min(fullDepth_[k], reach(c, r));
    }
  }
  for (const std::size_t k : touched_) {
    const int r = int(k / std::size_t(cols_)), c = int(k % std::size_t(cols_));
    partialDepth_[k] = std::max(partialDepth_[k], reach(c, r));
  }
}

void OcclusionBuffer::Finish() {
  // Shrink the covered area by one pixel each way. Beyond the view's edges nothing is ever
  // drawn, so there everything counts as covered.
  const std::size_t w = std::size_t(words_);
  const int spare = words_ * 64 - width_;  // bits past the right edge in the last word
  const std::uint64_t pastEdge = spare > 0 ? ~0ull << (64 - spare) : 0;
  auto word = [&](const std::uint64_t* row, std::size_t i) {
    return i + 1 == w ? row[i] | pastEdge : row[i];
  };
  for (int y = 0; y < height_; ++y) {
    const std::uint64_t* row = bits_.data() + std::size_t(y) * w;
    std::uint64_t* out = eroded_.data() + std::size_t(y) * w;
    const std::uint64_t* up = y + 1 < height_ ? row + w : nullptr;
    const std::uint64_t* down = y > 0 ? row - w : nullptr;
    for (std::size_t i = 0; i < w; ++i) {
      const std::uint64_t here = word(row, i);
      const std::uint64_t left = (here << 1) | (i > 0 ? word(row, i - 1) >> 63 : 1);
      const std::uint64_t right = (here >> 1) | (i + 1 < w ? word(row, i + 1) << 63 : 1ull << 63);
      out[i] = here & left & right & (up ? word(up, i) : ~0ull) & (down ? word(down, i) : ~0ull);
    }
  }
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) {
      const int x0 = c * kCell, x1 = std::min(width_, x0 + kCell) - 1;
      bool full = true;
      for (int y = r * kCell; y < std::min(height_, (r + 1) * kCell) && full; ++y)
        full = AllSet(eroded_.data() + std::size_t(y) * w, x0, x1);
      const std::size_t k = std::size_t(r) * std::size_t(cols_) + std::size_t(c);
      // One occluder over the whole cell vouches for it alone; otherwise the union must
      // cover it, and then only the farthest of the occluders that reach into it counts.
      cellDepth_[k] = std::min(fullDepth_[k], full ? partialDepth_[k] : kInf);
      cellFull_[k] = cellDepth_[k] < kInf;
    }
  for (int br = 0; br < blockRows_; ++br)
    for (int bc = 0; bc < blockCols_; ++bc) {
      double depth = -kInf;
      for (int r = br * kBlock; r < std::min(rows_, (br + 1) * kBlock); ++r)
        for (int c = bc * kBlock; c < std::min(cols_, (bc + 1) * kBlock); ++c) {
          const std::size_t k = std::size_t(r) * std::size_t(cols_) + std::size_t(c);
          depth = cellFull_[k] ? std::max(depth, cellDepth_[k]) : kInf;
          if (depth == kInf) break;
        }
      blockDepth_[std::size_t(br) * std::size_t(blockCols_) + std::size_t(bc)] = depth;
    }
}

bool OcclusionBuffer::Hidden(const Quad& quad) const {
  Projected poly;
  if (!Project(quad, poly)) return true;  // wholly in front of the near or beyond the far plane
  double minX = kInf, minY = kInf, maxX = -kInf, maxY = -kInf, nearest = kInf;
  for (int i = 0; i < poly.count; ++i) {
    const auto& p = poly.v[std::size_t(i)];
    minX = std::min(minX, p[0]);
    maxX = std::max(maxX, p[0]);
    minY = std::min(minY, p[1]);
    maxY = std::max(maxY, p[1]);
    nearest = std::min(nearest, p[2]);
  }
  if (maxX < -1 || maxY < -1 || minX > width_ + 1 || minY > height_ + 1) return false;
  // Drawing a panel this small costs less than proving it hidden.
  if ((maxX - minX) * (maxY - minY) < kMinTestArea) return false;
  const int c0 = std::max(0, int(std::floor((minX - 1) / kCell)));
  const int c1 = std::min(cols_ - 1, int(std::floor((maxX + 1) / kCell)));
  const int r0 = std::max(0, int(std::floor((minY - 1) / kCell)));
  const int r1 = std::min(rows_ - 1, int(std::floor((maxY + 1) / kCell)));
  // Within each cell the panel comes no nearer than its plane does at the cell's corners;
  // seen edge-on, it has no plane to speak of and its nearest point stands for it.
  double ga = 0, gb = 0, gc = 0;
  const bool plane = FitInverseDepth(poly, ga, gb, gc);
  auto hiddenIn = [&](int c, int r, double cellDepth) {
    double nearHere = nearest;
    if (plane) {
      double maxInv = -kInf;
      for (int dy = 0; dy <= 1; ++dy)
        for (int dx = 0; dx <= 1; ++dx)
          maxInv = std::max(maxInv, ga * double((c + dx) * kCell) + gb * double((r + dy) * kCell) + gc);
      if (maxInv <= 0) return true;  // the panel does not reach into this cell
      nearHere = std::max(nearest, 1 / maxInv);
    }
    // Two surfaces closer than a few steps of a 24-bit depth buffer may be drawn either way.
    const double margin =
        8.0 * nearHere * nearHere / (view_->nearDistance * 16777216.0) + 1e-4 * nearHere;
    return cellDepth < nearHere - margin;
  };
  for (int br = r0 / kBlock; br <= r1 / kBlock; ++br)
    for (int bc = c0 / kBlock; bc <= c1 / kBlock; ++bc) {
      if (blockDepth_[std::size_t(br) * std::size_t(blockCols_) + std::size_t(bc)] <
          nearest - (8.0 * nearest * nearest / (view_->nearDistance * 16777216.0) + 1e-4 * nearest))
        continue;
      for (int r = std::max(r0, br * kBlock); r <= std::min(r1, br * kBlock + kBlock - 1); ++r)
        for (int c = std::max(c0, bc * kBlock); c <= std::min(c1, bc * kBlock + kBlock - 1); ++c) {
          const std::size_t k = std::size_t(r) * std::size_t(cols_) + std::size_t(c);
          if (!cellFull_[k] || !hiddenIn(c, r, cellDepth_[k])) return false;
        }
    }
  return true;
}
