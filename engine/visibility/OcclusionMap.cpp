#include "engine/visibility/OcclusionMap.h"

#include <algorithm>
#include <cmath>

#include "engine/visibility/PanelGeometry.h"

namespace {
constexpr int kTile = 8;   // pixels a side: one bit a pixel centre fills a 64-bit word
constexpr int kBlock = 8;  // tiles a side of a block
constexpr std::uint64_t kAll = ~std::uint64_t(0);
// Pixels: a smaller picture costs more to lay than it could hide.
constexpr double kLeastArea = 1024;

// How far inside a picture's edge a pixel centre must lie to count as covered: the snapping
// of the rasteriser's vertices, plus single precision's rounding of positions that reach
// thousands of units, which near the eye moves a picture's edge by a good part of a pixel.
constexpr double kEdgeMargin = 0.02;       // pixels
constexpr double kPositionError = 1.5e-3;  // world units
// Where a laid panel is cut: a little beyond the near plane, inside what the rasteriser keeps.
constexpr double kNearCut = 1.0 + 1e-3;
// View depth beyond which single precision moves no edge by a hundredth of a pixel, so that
// two panels meeting at an angle may share their edge without a margin: where the rasteriser
// gives a centre on it to the other panel, that one's depth there is this one's within the
// margin of the depth test.
constexpr double kCreaseDepth = 20.0;

// Whether a tile whose panels reach no farther than `farthest` hides a point at view depth
// `nearest`: with room for single precision's depth and the depth buffer's steps.
bool Nearer(double farthest, double nearest) {
  return farthest * (1.0 + 3e-4 + farthest * 2.5e-7) + 2e-3 < nearest;
}

// The bits of a tile's row from column `from` to `to`, both within the tile.
std::uint64_t RowBits(int from, int to) {
  return ((std::uint64_t(2) << (to - from)) - 1) << from;
}

// The nearest a plane comes over a square of the screen widened by a pixel, and no nearer
// than `least`: where 1/w is greatest over the square. Zero where the plane has no point
// before the eye there.
double NearestOver(double a, double b, double c, bool affine, double least, double x0,
                   double x1, double y0, double y1) {
  if (!affine) return least;
  const double most =
      c + std::max(a * (x0 - 1.0), a * (x1 + 1.0)) + std::max(b * (y0 - 1.0), b * (y1 + 1.0));
  if (most <= 0) return 0;
  return std::max(least, 1.0 / most);
}

struct ClipPoint {
  double x, y, z, w;  // clip coordinates
};
ClipPoint ToClip(const std::array<double, 16>& m, const std::array<double, 3>& p) {
  return {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12],
          m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13], 0.0,
          m[3] * p[0] + m[7] * p[1] + m[11] * p[2] + m[15]};
}
}  // namespace

void OcclusionMap::Reset(const ViewSetup& view) {
  const int width = std::max(view.width, 1), height = std::max(view.height, 1);
  if (width == width_ && height == height_) {
    for (Tile& tile : tiles_) {
      tile.full = 1e300;
      tile.covered = 0;
      tile.farthest = 0;
      tile.plane = false;
    }
    return;
  }
  width_ = width;
  height_ = height;
  tilesX_ = (width_ + kTile - 1) / kTile;
  tilesY_ = (height_ + kTile - 1) / kTile;
  tiles_.assign(std::size_t(tilesX_) * std::size_t(tilesY_), Tile{});
  // Centres past the view's edge hold nothing to draw: covered from the start.
  for (int ty = 0; ty < tilesY_; ++ty)
    for (int tx = 0; tx < tilesX_; ++tx) {
      std::uint64_t outside = 0;
      for (int r = 0; r < kTile; ++r)
        for (int c = 0; c < kTile; ++c)
          if (tx * kTile + c >= width_ || ty * kTile + r >= height_)
            outside |= std::uint64_t(1) << (r * kTile + c);
      tiles_[std::size_t(ty * tilesX_ + tx)].outside = outside;
    }
}

bool OcclusionMap::Project(const PanelGroup& group, const PanelRecord& panel,
                           const ViewSetup& view, Picture& p,
                           std::array<std::array<double, 3>, 4>& world,
                           std::array<std::int8_t, kMostCorners>& edgeOf) const {
  const auto triangles = PanelTriangles(panel);  // a, b, c, a, c, d
  static constexpr int kCorner[4] = {0, 1, 2, 5};
  std::array<ClipPoint, 4> clip{};
  const double nearCut = view.nearDistance * kNearCut;
  for (int k = 0; k < 4; ++k) {
    const PanelVertex& v = triangles[std::size_t(kCorner[k])];
    world[std::size_t(k)] = {double(v.x) + group.position[0], double(v.y) + group.position[1],
                             double(v.z) + group.position[2]};
    clip[std::size_t(k)] = ToClip(view.viewProj, world[std::size_t(k)]);
  }
  // The corners beyond the near plane, and where the edges cross it (Sutherland-Hodgman).
  // A crossing is found from the edge's lesser end, so that two panels sharing the edge find
  // the same point.
  std::array<ClipPoint, kMostCorners> kept{};
  int count = 0;
  for (int k = 0; k < 4; ++k) {
    const int next = (k + 1) % 4;
    const ClipPoint& a = clip[std::size_t(k)];
    const ClipPoint& b = clip[std::size_t(next)];
    const bool aIn = a.w >= nearCut, bIn = b.w >= nearCut;
    if (aIn) {
      edgeOf[std::size_t(count)] = std::int8_t(k);
      kept[std::size_t(count++)] = a;
    }
    if (aIn != bIn) {
      const bool aFirst = world[std::size_t(k)] < world[std::size_t(next)];
      const ClipPoint& from = aFirst ? a : b;
      const ClipPoint& to = aFirst ? b : a;
      const double t = (nearCut - from.w) / (to.w - from.w);
      // Leaving, the edge goes on to the cut; entering, the cut comes first.
      edgeOf[std::size_t(count)] = aIn ? std::int8_t(-1) : std::int8_t(k);
      kept[std::size_t(count++)] = {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y),
                                    0.0, nearCut};
    }
  }
  if (count < 3) return false;
  p.count = count;
  p.seen = true;
  p.nearest = 1e300;
  p.farthest = 0;
  p.x0 = p.y0 = 1e300;
  p.x1 = p.y1 = -1e300;
  p.shared = 0;
  p.axis = -1;
  for (int a = 0; a < 3 && p.axis < 0; ++a)
    if (world[0][a] == world[1][a] && world[0][a] == world[2][a] && world[0][a] == world[3][a]) {
      p.axis = a;
      p.across = world[0][a];
    }
  for (int k = 0; k < count; ++k) {
    const ClipPoint& q = kept[std::size_t(k)];
    const double sx = (q.x / q.w * 0.5 + 0.5) * view.width;
    const double sy = (q.y / q.w * 0.5 + 0.5) * view.height;
    p.corners[std::size_t(k)] = {sx, sy};
    p.depth[std::size_t(k)] = q.w;
    p.nearest = std::min(p.nearest, q.w);
    p.farthest = std::max(p.farthest, q.w);
    p.x0 = std::min(p.x0, sx);
    p.x1 = std::max(p.x1, sx);
    p.y0 = std::min(p.y0, sy);
    p.y1 = std::max(p.y1, sy);
  }
  FitDepth(p);
  return true;
}

void OcclusionMap::FitDepth(Picture& p) {
  // From the three corners that span the most, for the least rounding.
  const auto& q = p.corners;
  double best = 0;
  int bi = 0, bj = 1, bk = 2;
  for (int i = 0; i < p.count; ++i)
    for (int j = i + 1; j < p.count; ++j)
      for (int k = j + 1; k < p.count; ++k) {
        const double det = (q[j][0] - q[i][0]) * (q[k][1] - q[i][1]) -
                           (q[j][1] - q[i][1]) * (q[k][0] - q[i][0]);
        if (std::abs(det) > best) {
          best = std::abs(det);
          bi = i, bj = j, bk = k;
        }
      }
  p.affine = best > 1e-6;
  if (!p.affine) return;
  const double ux = q[bj][0] - q[bi][0], uy = q[bj][1] - q[bi][1];
  const double vx = q[bk][0] - q[bi][0], vy = q[bk][1] - q[bi][1];
  const double det = ux * vy - uy * vx;
  const double du = 1.0 / p.depth[bj] - 1.0 / p.depth[bi];
  const double dv = 1.0 / p.depth[bk] - 1.0 / p.depth[bi];
  p.a = (du * vy - dv * uy) / det;
  p.b = (dv * ux - du * vx) / det;
  p.c = 1.0 / p.depth[bi] - p.a * q[bi][0] - p.b * q[bi][1];
}

void OcclusionMap::MarkSharedEdges() {
  std::sort(edges_.begin(), edges_.end(),
            [](const Edge& a, const Edge& b) { return a.ends < b.ends; });
  for (std::size_t i = 0; i + 1 < edges_.size(); ++i) {
    if (edges_[i].ends != edges_[i + 1].ends) continue;
    const Picture& one = pictures_[edges_[i].picture];
    const Picture& other = pictures_[edges_[i + 1].picture];
    const bool level = one.axis >= 0 && one.axis == other.axis && one.across == other.across;
    if (level || (one.nearest >= kCreaseDepth && other.nearest >= kCreaseDepth)) {
      pictures_[edges_[i].picture].shared |= std::uint8_t(1u << edges_[i].index);
      pictures_[edges_[i + 1].picture].shared |= std::uint8_t(1u << edges_[i + 1].index);
    }
  }
}

void OcclusionMap::Cull(const ViewSetup& view, const std::vector<PanelGroup>& groups,
                        std::vector<PanelHit>& hits, bool few) {
  if (hits.size() < 2 || (!few && hits.size() < fewest_)) return;  // one never hides itself
  Reset(view);
  pictures_.resize(hits.size());
  edgeOf_.resize(hits.size());
  order_.clear();
  edges_.clear();
  std::array<std::array<double, 3>, 4> world{};
  for (std::size_t h = 0; h < hits.size(); ++h) {
    const PanelGroup& group = groups[std::size_t(hits[h].group)];
    Picture& p = pictures_[h];
    if (!Project(group, (*group.panels)[std::size_t(hits[h].panel)], view, p, world,
                 edgeOf_[h])) {
      p.seen = false;
      continue;
    }
    double twiceArea = 0;
    for (int i = 0; i < p.count; ++i) {
      const auto& a = p.corners[std::size_t(i)];
      const auto& b = p.corners[std::size_t((i + 1) % p.count)];
      twiceArea += a[0] * b[1] - b[0] * a[1];
    }
    // Only a panel drawn whole, not cut by the far plane, covers its picture; one seen edge
    // on or small on the screen is not worth laying.
    if (hits[h].clip >= 0 || p.farthest > view.farDistance * (1.0 - 1e-6) ||
        std::abs(twiceArea) < 2.0 * kLeastArea)
      continue;
    order_.push_back(std::uint32_t(h));
    for (int i = 0; i < 4; ++i) {
      const auto& a = world[std::size_t(i)];
      const auto& b = world[std::size_t((i + 1) % 4)];
      const auto& lo = a < b ? a : b;
      const auto& hi = a < b ? b : a;
      edges_.push_back(
          {{lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]}, std::uint32_t(h), std::uint8_t(i)});
    }
  }
  MarkSharedEdges();
  std::sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
    return pictures_[a].nearest < pictures_[b].nearest;
  });
  for (const std::uint32_t h : order_) Lay(pictures_[h], view);
  Summarise();
  std::size_t kept = 0;
  for (std::size_t h = 0; h < hits.size(); ++h)
    if (!pictures_[h].seen || !Hidden(pictures_[h])) hits[kept++] = hits[h];
  hits.resize(kept);
}

void OcclusionMap::Lay(const Picture& p, const ViewSetup& view) {
  const std::size_t h = std::size_t(&p - pictures_.data());
  const auto& q = p.corners;
  const int n = p.count;
  double twiceArea = 0;
  for (int i = 0; i < n; ++i)
    twiceArea += q[std::size_t(i)][0] * q[std::size_t((i + 1) % n)][1] -
                 q[std::size_t((i + 1) % n)][0] * q[std::size_t(i)][1];
  const double sign = twiceArea > 0 ? 1.0 : -1.0;
  const double margin = kEdgeMargin + kPositionError / (view.pixelX * p.nearest);
  // Each edge as nx * x + ny * y + k >= 0 on its inner side, `margin` pixels in; kept as the
  // bound it sets on x along a row: x >= or <= (-(ny * y) - k) / nx.
  struct Bound {
    double perY, constant;  // x = perY * y + constant
    int side;               // +1: x at least this; -1: x at most this; 0: all or nothing
    double ny, k;
  };
  std::array<Bound, kMostCorners> bounds{};
  for (int i = 0; i < n; ++i) {
    const auto& a = q[std::size_t(i)];
    const auto& b = q[std::size_t((i + 1) % n)];
    const double nx = -sign * (b[1] - a[1]), ny = sign * (b[0] - a[0]);
    // An edge that another laid panel shares is watertight: the rasteriser gives every centre
    // on it to one of the two, whose depth there is the same.
    const int own = edgeOf_[h][std::size_t(i)];
    const double inset = own >= 0 && ((p.shared >> own) & 1) ? 0.0 : margin;
    const double k = -nx * a[0] - ny * a[1] - inset * std::sqrt(nx * nx + ny * ny);
    Bound& e = bounds[std::size_t(i)];
    e.ny = ny;
    e.k = k;
    e.side = nx > 0 ? 1 : nx < 0 ? -1 : 0;
    if (e.side != 0) {
      e.perY = -ny / nx;
      e.constant = -k / nx;
    }
  }
  const double leastInverse = 1.0 / p.farthest;

  const int r0 = std::max(0, int(std::ceil(p.y0 - 0.5))),
            r1 = std::min(height_ - 1, int(std::floor(p.y1 - 0.5)));
  if (r0 > r1) return;
  for (int ty = r0 / kTile; ty <= r1 / kTile; ++ty) {
    // The covered columns of each of the tile row's pixel rows.
    std::array<int, kTile> from{}, to{};
    int lo = width_, hi = -1;
    int innerLo = 0, innerHi = width_ - 1;  // columns that every row of the tile row covers
    for (int r = 0; r < kTile; ++r) {
      const int row = ty * kTile + r;
      from[std::size_t(r)] = 0;
      to[std::size_t(r)] = -1;
      if (row >= height_) continue;
      if (row < r0 || row > r1) {
        innerHi = -1;
        continue;
      }
      const double yc = row + 0.5;
      double xl = -1e300, xr = 1e300;
      bool empty = false;
      for (int i = 0; i < n; ++i) {
        const Bound& e = bounds[std::size_t(i)];
        if (e.side > 0)
          xl = std::max(xl, e.perY * yc + e.constant);
        else if (e.side < 0)
          xr = std::min(xr, e.perY * yc + e.constant);
        else if (e.ny * yc + e.k < 0)
          empty = true;
      }
      if (empty || xl > xr) {
        innerHi = -1;
        continue;
      }
      const double c0 = std::ceil(xl - 0.5), c1 = std::floor(xr - 0.5);
      const int a = int(std::max(0.0, c0)), b = int(std::min(double(width_ - 1), c1));
      if (a > b) {
        innerHi = -1;
        continue;
      }
      from[std::size_t(r)] = a;
      to[std::size_t(r)] = b;
      lo = std::min(lo, a);
      hi = std::max(hi, b);
      innerLo = std::max(innerLo, a);
      innerHi = std::min(innerHi, b);
    }
    if (lo > hi) continue;
    for (int tx = lo / kTile; tx <= hi / kTile; ++tx) {
      const int left = tx * kTile, right = left + kTile - 1;
      Tile& tile = tiles_[std::size_t(ty * tilesX_ + tx)];
      // The farthest this panel reaches within the tile: where 1/w is least over the tile's
      // square, or at the panel's farthest corner, whichever is nearer.
      double inverse = leastInverse;
      if (p.affine) {
        const double x0 = left, x1 = left + kTile, y0 = ty * kTile, y1 = y0 + kTile;
        inverse =
            std::max(inverse, p.c + std::min(p.a * x0, p.a * x1) + std::min(p.b * y0, p.b * y1));
      }
      const double reach = 1.0 / inverse;
      if (reach >= tile.full) continue;  // nearer panels fill the tile already
      std::uint64_t bits = kAll;  // within the columns every row covers, the whole tile
      if (left < innerLo || std::min(right, width_ - 1) > innerHi) {
        bits = 0;
        for (int r = 0; r < kTile; ++r) {
          const int a = std::max(from[std::size_t(r)], left), b = std::min(to[std::size_t(r)], right);
          if (a <= b) bits |= RowBits(a - left, b - left) << (r * kTile);
        }
      }
      if (bits) Add(tile, bits & ~tile.outside, reach, p);
    }
  }
}

void OcclusionMap::Add(Tile& tile, std::uint64_t bits, double reach, const Picture& p) {
  // Depths this far apart make two layers: the nearer is kept as the working one.
  constexpr double kApart = 2.0;
  // One panel that covers the whole tile alone gives the tile its plane, which tells a surface
  // just behind it (a ceiling under a roof, seen aslant) from one level with it.
  if ((bits | tile.outside) == kAll && p.affine && reach < tile.full) {
    tile.plane = true;
    tile.a = p.a;
    tile.b = p.b;
    tile.c = p.c;
  }
  const std::uint64_t both = tile.covered | bits;
  if ((both | tile.outside) == kAll) {
    tile.full = std::min(tile.full, std::max(tile.covered ? tile.farthest : 0.0, reach));
    if ((bits | tile.outside) == kAll) tile.full = std::min(tile.full, reach);
    tile.covered = 0;
    tile.farthest = 0;
  } else if (!tile.covered || reach <= tile.farthest * kApart) {
    tile.covered = both;
    tile.farthest = std::max(tile.farthest, reach);
  } else if (tile.farthest > reach * kApart) {
    tile.covered = bits;
    tile.farthest = reach;
  }
}

void OcclusionMap::Summarise() {
  blocksX_ = (tilesX_ + kBlock - 1) / kBlock;
  blocksY_ = (tilesY_ + kBlock - 1) / kBlock;
  blocks_.assign(std::size_t(blocksX_) * std::size_t(blocksY_), 0.0);
  for (int ty = 0; ty < tilesY_; ++ty)
    for (int tx = 0; tx < tilesX_; ++tx) {
      double& block = blocks_[std::size_t((ty / kBlock) * blocksX_ + tx / kBlock)];
      block = std::max(block, tiles_[std::size_t(ty * tilesX_ + tx)].full);
    }
}

bool OcclusionMap::TileHides(const Tile& tile, const Picture& p, int tx, int ty,
                             std::uint64_t need) const {
  const int left = tx * kTile, top = ty * kTile;
  const double nearest =
      NearestOver(p.a, p.b, p.c, p.affine, p.nearest, left, left + kTile, top, top + kTile);
  if (nearest == 0) return true;  // nothing of the panel falls in the tile
  if (Nearer(tile.full, nearest)) return true;
  if (tile.plane && p.affine) {
    // Both 1/w are affine: the occluder lies nearer over the tile's square where it does at
    // the square's four corners.
    bool nearer = true;
    for (int k = 0; k < 4 && nearer; ++k) {
      const double x = left + (k & 1 ? kTile : 0), y = top + (k & 2 ? kTile : 0);
      const double mine = p.a * x + p.b * y + p.c, theirs = tile.a * x + tile.b * y + tile.c;
      nearer = theirs > 0 && mine < theirs * (1.0 - 5e-4) - 1e-9;
    }
    if (nearer) return true;
  }
  return Nearer(tile.farthest, nearest) && ((tile.covered | tile.outside) & need) == need;
}

bool OcclusionMap::Hidden(const Picture& p) const {
  // Every pixel whose centre lies within a pixel of the picture's bounds.
  const int c0 = std::max(0, int(std::ceil(p.x0 - 1.5))),
            c1 = std::min(width_ - 1, int(std::floor(p.x1 + 0.5)));
  const int r0 = std::max(0, int(std::ceil(p.y0 - 1.5))),
            r1 = std::min(height_ - 1, int(std::floor(p.y1 + 0.5)));
  if (c0 > c1 || r0 > r1) return false;
  constexpr int kSpan = kTile * kBlock;
  for (int by = r0 / kSpan; by <= r1 / kSpan; ++by)
    for (int bx = c0 / kSpan; bx <= c1 / kSpan; ++bx) {
      // A block whose tiles are all covered nearer than the panel comes within it is passed
      // at once.
      const double nearest = NearestOver(p.a, p.b, p.c, p.affine, p.nearest, bx * kSpan,
                                         (bx + 1) * kSpan, by * kSpan, (by + 1) * kSpan);
      if (nearest == 0 || Nearer(blocks_[std::size_t(by * blocksX_ + bx)], nearest)) continue;
      const int ty0 = std::max(r0 / kTile, by * kBlock);
      const int ty1 = std::min(r1 / kTile, by * kBlock + kBlock - 1);
      const int tx0 = std::max(c0 / kTile, bx * kBlock);
      const int tx1 = std::min(c1 / kTile, bx * kBlock + kBlock - 1);
      for (int ty = ty0; ty <= ty1; ++ty) {
        const int top = ty * kTile;
        const int ra = std::max(r0, top) - top, rb = std::min(r1, top + kTile - 1) - top;
        for (int tx = tx0; tx <= tx1; ++tx) {
          const int left = tx * kTile;
          const int ca = std::max(c0, left) - left, cb = std::min(c1, left + kTile - 1) - left;
          std::uint64_t need = 0;
          for (int r = ra; r <= rb; ++r) need |= RowBits(ca, cb) << (r * kTile);
          if (!TileHides(tiles_[std::size_t(ty * tilesX_ + tx)], p, tx, ty, need)) return false;
        }
      }
    }
  return true;
}
