#include "engine/visibility/PixelCoverage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/visibility/PlanePoints.h"

namespace {
// How far outside a picture a pixel centre still counts as in it: far more than the
// rasteriser's snapping of vertices and the rounding of single precision.
constexpr double kPixelMargin = 0.01;

// The pixel centres (their columns and rows) between bounds in pixels.
struct CentreRange {
  long x0, x1, y0, y1;
  bool Empty() const { return x0 > x1 || y0 > y1; }
  long Count() const { return Empty() ? 0 : (x1 - x0 + 1) * (y1 - y0 + 1); }
};
CentreRange CentresWithin(double x0, double x1, double y0, double y1) {
  return {long(std::ceil(x0 - 0.5 - kPixelMargin)), long(std::floor(x1 - 0.5 + kPixelMargin)),
          long(std::ceil(y0 - 0.5 - kPixelMargin)), long(std::floor(y1 - 0.5 + kPixelMargin))};
}
}  // namespace

bool MayCoverAPixel(const Box3& box, const ViewSetup& view, PixelBounds* bounds) {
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
  if (count != 4) return HoldsAPixelCentre({x0, x1, y0, y1});
  // A flat box's picture is the convex quad of its corners, in the order 0, 1, 3, 2.
  std::swap(corners[2], corners[3]);
  return ConvexHoldsAPixelCentre(corners.data(), 4);
}

bool ConvexHoldsAPixelCentre(const std::array<double, 2>* corners, int count) {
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

bool HoldsAPixelCentre(const PixelBounds& b) {
  return !CentresWithin(b.x0, b.x1, b.y0, b.y1).Empty();
}

bool ConeMayCoverAPixel(const PolygonCone& cone, const ViewSetup& view) {
  if (cone.IsAll()) return true;
  std::array<std::array<double, 2>, PolygonCone::kMostPoints> corners{};
  const int count = int(cone.Size());
  for (int i = 0; i < count; ++i) {
    const PolygonCone::Point d = cone.Corner(i);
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
