#pragma once
#include <array>

#include "engine/visibility/PlaneAxes.h"

// An axis-aligned box [lo, hi] in world coordinates; flat along an axis where lo == hi, as a
// panel's is.
struct Box3 {
  std::array<double, 3> lo{}, hi{};
};

// The box shrunk by a hair on every side that is not flat.
inline Box3 Shrunk(const Box3& whole) {
  Box3 box = whole;
  for (std::size_t k = 0; k < 3; ++k)
    if (box.hi[k] - box.lo[k] > 4 * kShrink) {  // a flat side stays in its plane
      box.lo[k] += kShrink;
      box.hi[k] -= kShrink;
    }
  return box;
}
