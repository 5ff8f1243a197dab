#pragma once
#include <array>
#include <cstddef>

#include "engine/visibility/Rect2.h"

// Any convex cone of sight lines from the eye, kept as the polygon it cuts from the plane one
// unit from the eye along a key axis: the cone the portal walk carries through a chain of
// openings, cut at each and merged where chains meet (unlike RectangleCone, which is the one
// cone through a single rectangle). Every direction d is scaled so that d[key] = sign, and
// the polygon holds its two other coordinates (for key 0: y, z; for 1: x, z; for 2: x, y).
// Clipping by a plane through the eye keeps it exact; merging two cones takes their convex
// hull, which can only add sight lines.
class PolygonCone {
 public:
  using Point = std::array<double, 3>;
  static constexpr int kMostPoints = 12;

  // Every sight line: the cone of the eye's own cell.
  static PolygonCone All();
  // The sight lines through the rectangle of the plane across `axis` at
  // `coord`, which must not pass through the eye.
  static PolygonCone Through(const Point& eye, int axis, double coord,
                               const Rect2& rect);

  // Keeps the directions d with n . d >= 0; every sight line stays so, as a polygon cannot hold
  // them.
  void Clip(const Point& n);
  // Keeps the sight lines that cross the plane across `axis` at `coord` within the rectangle,
  // which must not pass through the eye.
  void ClipThrough(const Point& eye, int axis, double coord, const Rect2& rect);
  bool Empty() const { return !all_ && count_ < 3; }
  bool IsAll() const { return all_; }
  // The same cone seen along another key axis. A cone with a direction that does not point
  // that way along it becomes every sight line.
  void Rekey(int key, double sign);
  // Grows this cone to hold `other` too (brought to this one's key first).
  void Merge(PolygonCone other);
  // Whether no sight line of the cone reaches the box [lo, hi], which must lie wholly on the
  // key's side of the eye; false when that cannot be told.
  bool Misses(const Point& eye, const Point& lo, const Point& hi) const;
  // The same test with what depends on the cone alone worked out once, for many boxes.
  class Prepared {
   public:
    bool Misses(const Point& eye, const Point& lo, const Point& hi) const;

   private:
    friend class PolygonCone;
    const PolygonCone* cone_ = nullptr;
    Rect2 bounds_;                          // of the polygon
    std::array<std::array<double, 3>, kMostPoints> edges_{};  // outward nu, nv, and the limit
    int edgeCount_ = 0;
    bool unknown_ = false;  // no winding: no telling
  };
  Prepared Prepare() const;

  // The planes through the eye that bound the cone, as normals n with n . d >= 0 for every
  // direction d of it; their number, none for every sight line or none. Two corners a hair
  // apart give no plane: rounding, not the cone, sets which way it would face.
  int EdgeNormals(std::array<Point, kMostPoints>& normals) const;

  // The direction of the polygon's corner i, i < Size(), scaled to length sign along the key.
  Point Corner(int i) const { return Direction(i); }
  int Key() const { return key_; }
  double Sign() const { return sign_; }
  std::size_t Size() const { return std::size_t(count_); }

 private:
  Point Direction(int i) const;
  // Keeps the directions whose two coordinates lie within [u0, u1] x [v0, v1].
  void ClipBox(double u0, double u1, double v0, double v1);
  // The polygon's corners; past kMostPoints of them, or with `bound`, their bounding rectangle.
  void SetPoints(const std::array<double, 2>* points, int n, bool bound = false);

  bool all_ = false;
  int key_ = 0;
  double sign_ = 1;
  int count_ = 0;
  std::array<std::array<double, 2>, kMostPoints> points_{};
};
