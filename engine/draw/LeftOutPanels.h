#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/draw/DrawList.h"
#include "engine/visibility/PanelHit.h"

// The panels that a frame's hits leave out, as ranges of the panel buffer, one set per (group,
// texture). Drawn after the culled frame's own sets, they make the whole tower with what the
// culled frame draws drawn exactly as it draws it: its joined stacks and cut panels the same
// triangles, so that the two pictures' depths differ only where a left-out panel shows.
class LeftOutPanels {
 public:
  struct Set {
    std::int32_t group;
    std::int32_t texture;
    std::size_t begin, end;  // in Firsts() and Counts()
  };

  void Build(const std::vector<PanelHit>& hits, const PanelLayout& layout);

  const std::vector<Set>& Sets() const { return sets_; }
  const std::vector<std::int32_t>& Firsts() const { return firsts_; }
  const std::vector<std::int32_t>& Counts() const { return counts_; }
  std::size_t PanelCount() const { return panels_; }

 private:
  std::vector<std::vector<std::uint8_t>> hit_;
  std::vector<std::pair<std::int32_t, std::int32_t>> order_;  // (first vertex, texture)
  std::vector<Set> sets_;
  std::vector<std::int32_t> firsts_, counts_;
  std::size_t panels_ = 0;
};
