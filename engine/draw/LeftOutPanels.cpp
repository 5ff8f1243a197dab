/*
 * Marks the panels hit, then turns the unmarked ones of each group, in buffer order, into ranges
 * and the sets that index them.
 */
#include "engine/draw/LeftOutPanels.h"

#include <algorithm>

void LeftOutPanels::Build(const std::vector<PanelHit>& hits, const PanelLayout& layout) {
  const std::size_t groups = layout.first.size();
  hit_.resize(groups);
  for (std::size_t g = 0; g < groups; ++g) hit_[g].assign(layout.first[g].size(), 0);
  for (const PanelHit& hit : hits)
    if (hit.group >= 0 && std::size_t(hit.group) < groups && hit.panel >= 0 &&
        std::size_t(hit.panel) < hit_[std::size_t(hit.group)].size())
      hit_[std::size_t(hit.group)][std::size_t(hit.panel)] = 1;
  sets_.clear();
  firsts_.clear();
  counts_.clear();
  panels_ = 0;
  for (std::size_t g = 0; g < groups; ++g) {
    order_.clear();
    for (std::size_t p = 0; p < hit_[g].size(); ++p)
      if (!hit_[g][p]) order_.emplace_back(layout.first[g][p], layout.texture[g][p]);
    std::sort(order_.begin(), order_.end());
    panels_ += order_.size();
    for (const auto& [first, texture] : order_) {
      // A set ends wherever the texture changes in vertex order, so one set per texture needs each
      // texture's panels contiguous within the group.
      if (sets_.empty() || sets_.back().group != std::int32_t(g) ||
          sets_.back().texture != texture)
        sets_.push_back({std::int32_t(g), texture, firsts_.size(), firsts_.size()});
      // The first test keeps a new set from extending the previous set's range. Firsts 0, 6 and 18
      // in one set give ranges (0, 12) and (18, 6).
      if (sets_.back().end > sets_.back().begin && firsts_.back() + counts_.back() == first) {
        counts_.back() += 6;
        continue;
      }
      firsts_.push_back(first);
      counts_.push_back(6);
      sets_.back().end = firsts_.size();
    }
  }
}
