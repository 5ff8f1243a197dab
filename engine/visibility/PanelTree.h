#pragma once
#include <cstdint>
#include <vector>

#include "engine/PanelRecord.h"
#include "engine/visibility/Box3.h"

// A bounding-volume tree over one group's panels, in the group's own coordinates: each node's
// box holds its subtree's panels, split at the median along the axis where their centres
// spread most.
struct PanelTree {
  struct Node {
    Box3 box;
    std::uint8_t flatLo = 0, flatHi = 0;  // bit a: a panel lies in that face's plane
    std::int32_t left = -1, right = -1;   // children, or -1 for a leaf
    std::int32_t panel = -1;
    std::int32_t first = 0, count = 0;    // the subtree's panels: order[first, first + count)
  };
  std::vector<Node> nodes;         // root first
  std::vector<std::int32_t> order;  // panels, each subtree's contiguous

  static PanelTree Build(const std::vector<PanelRecord>& panels);
};
