#pragma once
#include <cstdint>
#include <vector>

#include "engine/PanelRecord.h"
#include "engine/visibility/PanelGeometry.h"

// Walls stacked storey on storey: the same rectangle in plan, the same texture
// and tiling, each standing on the top of the one below. Where the texture
// repeats a whole number of times up each of them, a run of such walls is one
// wall to the eye, and one quad to draw: a sliver seen up a shaft then costs
// the rasteriser its outline once, not once a storey.
class PanelStacks {
 public:
  explicit PanelStacks(const std::vector<PanelRecord>& panels);

  // The wall that continues `panel` upwards, or -1.
  std::int32_t Above(std::size_t panel) const { return above_[panel]; }
  // The wall that `panel` continues, or -1.
  std::int32_t Below(std::size_t panel) const { return below_[panel]; }

 private:
  std::vector<std::int32_t> above_, below_;
};

// The two triangles of the walls from `first` up to `last`, `count` of them, as
// one wall: its corners are theirs, so it meets its neighbours where they did.
std::array<PanelVertex, 6> StackTriangles(const PanelRecord& first, const PanelRecord& last,
                                          int count);
