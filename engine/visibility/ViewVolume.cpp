#include "engine/visibility/ViewVolume.h"

#include <cmath>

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
