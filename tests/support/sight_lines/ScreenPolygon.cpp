/*
 * Carries a flat polygon from world to view space, cuts it at the near plane and divides by depth
 * to reach pixels, then measures how far a screen point lies from such an outline. The cut has to
 * precede the divide: it leaves no corner with a depth below the near distance.
 */
#include "tests/support/sight_lines/ScreenPolygon.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
using V3 = std::array<double, 3>;
double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
}  // namespace

std::vector<ScreenPoint> ProjectPolygon(const std::vector<V3>& corners, const ViewSetup& view) {
  // In view space: across, up, and the view depth.
  std::vector<V3> camera;
  camera.reserve(corners.size());
  for (const V3& p : corners) {
    const V3 rel{p[0] - view.eye[0], p[1] - view.eye[1], p[2] - view.eye[2]};
    camera.push_back({Dot(rel, view.side), Dot(rel, view.upward), Dot(rel, view.forward)});
  }
  // One step of Sutherland-Hodgman against the near plane.
  const double n = view.nearDistance;
  std::vector<V3> cut;
  for (std::size_t k = 0; k < camera.size(); ++k) {
    const V3& p = camera[k];
    const V3& q = camera[(k + 1) % camera.size()];
    if (p[2] >= n) cut.push_back(p);
    // The two ends lie on different sides here, so the divisor cannot be zero: depths 1 and 3 with
    // n = 2 give t = 0.5.
    if ((p[2] >= n) != (q[2] >= n)) {
      const double t = (n - p[2]) / (q[2] - p[2]);
      cut.push_back({p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1]), n});
    }
  }
  std::vector<ScreenPoint> out;
  out.reserve(cut.size());
  for (const V3& p : cut)
    out.push_back({view.width / 2.0 + p[0] / p[2] / view.pixelX,
                   view.height / 2.0 - p[1] / p[2] / view.pixelY});
  return out;
}

double OutlineDistance(const std::vector<ScreenPoint>& outline, const ScreenPoint& p) {
  // An empty outline, from a polygon wholly in front of the near plane, keeps this infinity.
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < outline.size(); ++k) {
    const ScreenPoint& a = outline[k];
    const ScreenPoint& b = outline[(k + 1) % outline.size()];
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double length2 = dx * dx + dy * dy;
    // A side of no length, such as a single corner closing on itself, is measured as a point.
    double t = length2 > 0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, std::hypot(p[0] - (a[0] + t * dx), p[1] - (a[1] + t * dy)));
  }
  return best;
}
