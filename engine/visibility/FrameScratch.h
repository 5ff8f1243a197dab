#pragma once
#include <vector>

#include "engine/visibility/OccluderPlane.h"
#include "engine/visibility/Rect2.h"

// Working room that a frame's tests fill and throw away, kept from frame to frame only so that
// nothing is allocated once it has grown. Passed to whatever needs it; nothing in it carries
// from one test to the next.
struct FrameScratch {
  OpeningScratch plane;
  std::vector<Rect2> openings, doors;
  std::vector<int> stack;  // of the tree walk
};
