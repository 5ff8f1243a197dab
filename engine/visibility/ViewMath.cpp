/*
 * Builds the camera values for one frame: an orthonormal basis from the eye's directions, the view
 * and projection matrices, their product, and the frustum planes read back from that product.
 * Because the planes come from the same matrix as the picture, culling and drawing share one view
 * volume.
 */
#include "engine/visibility/ViewMath.h"

#include <algorithm>
#include <cmath>

namespace {
using V3 = std::array<double, 3>;
double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 Cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// A zero vector is returned unchanged instead of being divided by zero.
V3 Normalized(const V3& a) {
  const double len = std::sqrt(Dot(a, a));
  return len > 0 ? V3{a[0] / len, a[1] / len, a[2] / len} : a;
}
}  // namespace

ViewSetup MakeViewSetup(const Vector3& eye, const Vector3& forward, const Vector3& up,
                        double fovYDegrees, double aspect, double nearDistance,
                        double farDistance, int width, int height) {
  ViewSetup setup;
  setup.farDistance = farDistance;
  setup.width = width;
  setup.height = height;
  setup.eye = {eye.X, eye.Y, eye.Z};
  setup.nearDistance = nearDistance;
  const V3 f = Normalized({forward.X, forward.Y, forward.Z});
  V3 s = Cross(f, {up.X, up.Y, up.Z});
  if (Dot(s, s) < 1e-20) s = Cross(f, {0.0, 0.0, 1.0});  // degenerate up: pick any side
  s = Normalized(s);
  // Already of unit length, since s and f are perpendicular unit vectors.
  const V3 u = Cross(s, f);

  // View matrix rows: s, u, -f; translation -R*eye.
  double view[16] = {};
  view[0] = s[0]; view[4] = s[1]; view[8] = s[2];
  view[1] = u[0]; view[5] = u[1]; view[9] = u[2];
  view[2] = -f[0]; view[6] = -f[1]; view[10] = -f[2];
  view[12] = -Dot(s, setup.eye);
  view[13] = -Dot(u, setup.eye);
  // Positive because the third row is -f, which negates the translation once more.
  view[14] = Dot(f, setup.eye);
  view[15] = 1.0;

  const double pi = std::acos(-1.0);
  // Dividing by 360 halves the angle as it turns degrees into radians: 90 degrees gives tan 45 =
  // 1, and an aspect of 2 then gives tanHalfX = 2 and a cornerFactor of sqrt(6).
  const double tanHalf = std::tan(fovYDegrees * pi / 360.0);
  const double tanHalfX = tanHalf * aspect;
  setup.cornerFactor = std::sqrt(1.0 + tanHalf * tanHalf + tanHalfX * tanHalfX);
  setup.forward = f;
  setup.side = s;
  setup.upward = u;
  setup.pixelX = 2.0 * tanHalfX / double(std::max(1, width));
  setup.pixelY = 2.0 * tanHalf / double(std::max(1, height));
  double proj[16] = {};
  proj[0] = 1.0 / tanHalfX;
  proj[5] = 1.0 / tanHalf;
  // Maps the near depth to -1 and the far to 1 after division by w, so the two distances must
  // differ. With 1 and 3 the terms are -2 and -3: z = -3 gives 3 over w = 3.
  proj[10] = -(farDistance + nearDistance) / (farDistance - nearDistance);
  proj[11] = -1.0;
  proj[14] = -2.0 * farDistance * nearDistance / (farDistance - nearDistance);

  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += proj[k * 4 + r] * view[c * 4 + k];
      setup.viewProj[c * 4 + r] = sum;
    }

  // Clip-space planes from the rows of viewProj (row r, column c at [c*4 + r]).
  auto row = [&](int r) {
    return std::array<double, 4>{setup.viewProj[r], setup.viewProj[4 + r], setup.viewProj[8 + r],
                                 setup.viewProj[12 + r]};
  };
  const auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  auto add = [](const std::array<double, 4>& a, const std::array<double, 4>& b, double sign) {
    return std::array<double, 4>{a[0] + sign * b[0], a[1] + sign * b[1], a[2] + sign * b[2],
                                 a[3] + sign * b[3]};
  };
  // Inside means -w <= x <= w, and likewise for y and z, hence r3 plus or minus each row. Callers
  // index this order: the first four are the sides, and 4 is the near plane. The planes are not
  // normalised, so tolerances must scale with their coefficients.
  setup.frustum = {add(r3, r0, 1), add(r3, r0, -1), add(r3, r1, 1),
                   add(r3, r1, -1), add(r3, r2, 1), add(r3, r2, -1)};
  return setup;
}
