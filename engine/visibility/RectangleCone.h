#pragma once
#include <array>

#include "engine/visibility/Rect2.h"

// The sight lines from an eye through one axis-aligned rectangle, from the rectangle on: a
// convex polyhedron tested exactly against boxes (unlike PolygonCone, which can be cut and
// merged but stands for the cone as a polygon of directions). The separating axis test: its
// separating axes (the normals of its faces and of the box's, and the cross products of their
// edges) depend on the cone alone, so they are found once and each box costs a projection
// per axis.
class RectangleCone {
 public:
  using Point = std::array<double, 3>;
  // The rectangle of the plane across `axis` at `coord`, in that plane's two
  // coordinates (for axis 0: y, z; for 1: x, z; for 2: x, y).
  RectangleCone(const Point& eye, int axis, double coord, const Rect2& rect);

  // Whether no sight line of the cone reaches the box [lo, hi].
  bool Misses(const Point& lo, const Point& hi) const;
  // The same for a cone used once: its axes are found one by one, and the search stops at
  // the first that parts it from the box.
  static bool Misses(const Point& eye, int axis, double coord, const Rect2& rect,
                     const Point& lo, const Point& hi);
  // The rays from the eye to the rectangle's corners, round its edge, and the normals of the
  // planes through the eye and each edge, facing into the cone (zero for an edge of no length).
  const std::array<Point, 4>& Rays() const { return frame_.rays; }
  const std::array<Point, 4>& Sides() const { return frame_.sides; }

 private:
  struct Axis {
    Point n;
    double scale;  // of the margin against rounding: |n|, times 1e-9
    double limit;  // the cone's nearest reach along n, towards the box's side
    bool boxBelow;  // separated when the box lies wholly below `limit` (else wholly above)
  };
  // The rays to the rectangle's corners, round its edge, and the inward side normals; false
  // when the box's centre lies inside the cone, which then meets it.
  struct Frame {
    std::array<Point, 4> rays;
    std::array<Point, 4> sides;
    double reach;
  };
  static Frame MakeFrame(const Point& eye, int axis, double coord, const Rect2& rect);
  static bool CentreInside(const Frame& f, const Point& eye, int axis, double coord,
                           const Point& lo, const Point& hi);
  // Calls `use` with each axis that can part the cone from a box, the faces' first.
  template <typename Use>
  static bool ForEachAxis(const Frame& f, const Point& eye, Use&& use);
  static bool Parts(const Axis& a, double reach, const Point& lo, const Point& hi);

  Point eye_;
  int axis_;
  double coord_;
  Frame frame_;
  std::array<Axis, 38> axes_{};
  int count_ = 0;
};
