#pragma once
#include <array>

#include "engine/Vector3.h"

// The view and projection of one frame, in double precision so that the culling tests agree
// with what the rasteriser draws. Matrices are column-major, as OpenGL takes them.
struct ViewSetup {
  std::array<double, 3> eye{};
  std::array<double, 16> viewProj{};
  // Inward-facing planes (a, b, c, d) with a*x + b*y + c*z + d >= 0 inside: left, right,
  // bottom, top, near, far.
  std::array<std::array<double, 4>, 6> frustum{};
  double nearDistance = 1.0;
  // Any point of the view volume at view depth d lies at most d * cornerFactor from the eye.
  double cornerFactor = 1.0;
  double farDistance = 10000.0;
  int width = 1, height = 1;  // the viewport, in pixels
  // The camera's axes, and how far a pixel moves a sight line f + a * side + b * upward,
  // in a and in b.
  std::array<double, 3> forward{0, 0, -1}, side{1, 0, 0}, upward{0, 1, 0};
  double pixelX = 1.0, pixelY = 1.0;
};

ViewSetup MakeViewSetup(const Vector3& eye, const Vector3& forward, const Vector3& up,
                        double fovYDegrees, double aspect, double nearDistance,
                        double farDistance, int width = 1, int height = 1);
