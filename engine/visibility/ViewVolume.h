#pragma once
#include <cmath>

#include "engine/visibility/Box3.h"
#include "engine/visibility/PolygonCone.h"
#include "engine/visibility/ViewMath.h"

// The view frustum's tests: whether a box may lie in it, and the sight lines within its sides.

// False when the box lies wholly outside one of the view volume's six planes.
inline bool InFrustum(const Box3& box, const ViewSetup& view) {
  for (const auto& p : view.frustum) {
    const double x = p[0] >= 0 ? box.hi[0] : box.lo[0];
    const double y = p[1] >= 0 ? box.hi[1] : box.lo[1];
    const double z = p[2] >= 0 ? box.hi[2] : box.lo[2];
    const double scale = std::abs(p[0]) + std::abs(p[1]) + std::abs(p[2]) + std::abs(p[3]);
    if (p[0] * x + p[1] * y + p[2] * z + p[3] < -1e-9 * scale) return false;
  }
  return true;
}
// Keeps the cone's sight lines within the view's four sides.
void ClipToView(const ViewSetup& view, PolygonCone& cone);
