#pragma once

// An axis-aligned rectangle of a plane across one axis, in the plane's two coordinates u and v
// (see PlaneAxes.h): [u0, u1] x [v0, v1].
struct Rect2 {
  double u0 = 0, u1 = 0, v0 = 0, v1 = 0;

  // The low and high ends along coordinate k: 0 for u, 1 for v.
  double& Lo(int k) { return k == 0 ? u0 : v0; }
  double& Hi(int k) { return k == 0 ? u1 : v1; }
  double Lo(int k) const { return k == 0 ? u0 : v0; }
  double Hi(int k) const { return k == 0 ? u1 : v1; }
  bool operator==(const Rect2&) const = default;
};
