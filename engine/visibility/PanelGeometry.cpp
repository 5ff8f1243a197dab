/*
 * Turns a panel record into the two triangles that draw it, into a textured vertex at a given
 * point of its plane, and into an axis-aligned box. All three read the record alike: a wall rises
 * from the line (x1, z1) to (x2, z2), while a panel of another kind lies level at its altitude.
 */
#include "engine/visibility/PanelGeometry.h"

#include <algorithm>

std::array<PanelVertex, 6> PanelTriangles(const PanelRecord& p) {
  PanelVertex a, b, c, d;  // a-b along the first edge, d above/after a
  if (p.kind == PanelRecord::Kind::Wall) {
    const float top = p.altitude + p.height;
    a = {p.x1, p.altitude, p.z1, 0.0f, 0.0f};
    b = {p.x2, p.altitude, p.z2, p.tileU, 0.0f};
    c = {p.x2, top, p.z2, p.tileU, p.tileV};
    d = {p.x1, top, p.z1, 0.0f, p.tileV};
  } else {
    a = {p.x1, p.altitude, p.z1, 0.0f, 0.0f};
    b = {p.x2, p.altitude, p.z1, p.tileU, 0.0f};
    c = {p.x2, p.altitude, p.z2, p.tileU, p.tileV};
    d = {p.x1, p.altitude, p.z2, 0.0f, p.tileV};
  }
  // Both triangles share the diagonal a-c and wind the same way round.
  return {a, b, c, a, c, d};
}

PanelVertex PanelPoint(const PanelRecord& p, double x, double y, double z) {
  // The same fractions the triangles interpolate, of edges that are never of zero length in a
  // panel that lies in a plane.
  auto fraction = [](double at, float from, float to) {
    // Holds for edges that run backwards too: from 4 to 2, a point at 3 gives (3 - 4) / (2 - 4) =
    // 0.5.
    return to != from ? (at - double(from)) / (double(to) - double(from)) : 0.0;
  };
  double s = 0, t = 0;
  if (p.kind == PanelRecord::Kind::Wall) {
    s = p.x1 != p.x2 ? fraction(x, p.x1, p.x2) : fraction(z, p.z1, p.z2);
    t = p.height != 0 ? (y - double(p.altitude)) / double(p.height) : 0.0;
  } else {
    s = fraction(x, p.x1, p.x2);
    t = fraction(z, p.z1, p.z2);
  }
  return {float(x), float(y), float(z), float(s * double(p.tileU)), float(t * double(p.tileV))};
}

PanelBounds BoundsOf(const PanelRecord& p) {
  PanelBounds box;
  box.lo = {std::min(p.x1, p.x2), p.altitude, std::min(p.z1, p.z2)};
  box.hi = {std::max(p.x1, p.x2), p.altitude, std::max(p.z1, p.z2)};
  if (p.kind == PanelRecord::Kind::Wall) {
    // With a negative height the top lies below the base; sorting the two keeps lo <= hi.
    box.lo[1] = std::min(p.altitude, p.altitude + p.height);
    box.hi[1] = std::max(p.altitude, p.altitude + p.height);
  }
  return box;
}

// Both ends move by the same amount, so an axis along which the box is flat keeps lo == hi
// exactly.
PanelBounds BoundsOf(const PanelRecord& p, const std::array<double, 3>& at) {
  PanelBounds box = BoundsOf(p);
  for (std::size_t k = 0; k < 3; ++k) {
    box.lo[k] += at[k];
    box.hi[k] += at[k];
  }
  return box;
}
