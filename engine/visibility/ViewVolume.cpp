#include "engine/visibility/ViewVolume.h"

#include <cmath>

bool InFrustum(const Box3& box, const ViewSetup& view) {
  for (const auto& p : view.frustum) {
    const double x = p[0] >= 0 ? box.hi[0] : box.lo[0];
    const double y = p[1] >= 0 ? box.hi[1] : box.lo[1];
    const double z = p[2] >= 0 ? box.hi[2] : box.lo[2];
    const double scale = std::abs(p[0]) + std::abs(p[1]) + std::abs(p[2]) + std::abs(p[3]);
    if (p[0] * x + p[1] * y + p[2] * z + p[3] < -1e-9 * scale) return false;
  }
  return true;
}

void ClipToView(const ViewSetup& view, PolygonCone& cone) {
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
