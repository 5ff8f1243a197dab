#pragma once
#include <cstddef>
#include <vector>

#include "engine/draw/DrawList.h"
#include "engine/frame/FrameDraw.h"
#include "engine/visibility/PanelHit.h"

// The panels that a frame's hits leave out, as runs of the panel vertices of one group and
// texture in buffer order. Drawn after the culled frame's own sets, they make the whole tower
// with what the culled frame draws drawn exactly as it draws it: its joined stacks and cut
// panels the same triangles, so that the two pictures' depths differ only where a left-out
// panel shows.
class LeftOutPanels {
 public:
  void Build(std::span<const PanelHit> hits, const PanelLayout& layout);

  const std::vector<PanelBatch>& Batches() const { return batches_; }
  std::size_t PanelCount() const { return panels_; }

 private:
  std::vector<std::vector<std::uint8_t>> hit_;
  std::vector<std::pair<std::int32_t, std::int32_t>> order_;  // (first vertex, texture)
  std::vector<PanelBatch> batches_;
  std::size_t panels_ = 0;
};
