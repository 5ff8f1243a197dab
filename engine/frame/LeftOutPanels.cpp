/*
 * Marks the panels that were hit, then sorts the unmarked ones of each group by first vertex and
 * joins neighbours into batches that can be drawn in one go.
 */
#include "engine/frame/LeftOutPanels.h"

#include <algorithm>

void LeftOutPanels::Build(std::span<const PanelHit> hits, const PanelLayout& layout) {
  const std::size_t groups = layout.first.size();
  hit_.resize(groups);
  for (std::size_t g = 0; g < groups; ++g) hit_[g].assign(layout.first[g].size(), 0);
  for (const PanelHit& hit : hits)
    if (hit.group >= 0 && std::size_t(hit.group) < groups && hit.panel >= 0 &&
        std::size_t(hit.panel) < hit_[std::size_t(hit.group)].size())
      hit_[std::size_t(hit.group)][std::size_t(hit.panel)] = 1;
  batches_.clear();
  panels_ = 0;
  for (std::size_t g = 0; g < groups; ++g) {
    order_.clear();
    for (std::size_t p = 0; p < hit_[g].size(); ++p)
      if (!hit_[g][p]) order_.emplace_back(layout.first[g][p], layout.texture[g][p]);
    std::sort(order_.begin(), order_.end());
    panels_ += order_.size();
    for (const auto& [first, texture] : order_) {
      PanelBatch* last = batches_.empty() ? nullptr : &batches_.back();
      // A run grows only while the next panel starts where it ends: first vertices 0, 6 and 18 of
      // one texture give a run of 12 from 0 and a run of 6 from 18.
      if (last && last->group == std::int32_t(g) && last->texture == texture &&
          last->first + last->count == first)
        last->count += 6;
      else
        batches_.push_back({std::int32_t(g), texture, first, 6});
    }
  }
}
