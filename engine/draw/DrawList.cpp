/*
 * Turns a frame's visible panels into sets to draw. Build sorts the hits into buffer order, cuts
 * them into runs of one group and texture, orders those sets by distance and marks the unclipped
 * panels with the frame's number. Only when all marks are in place does GatherSet walk each set,
 * sending clipped panels and stacked walls to the stream and the rest to vertex ranges, which
 * CoalesceRanges thins out. Reset must first have sized the marks for the same layout.
 */
#include "engine/draw/DrawList.h"

#include <algorithm>

#include "engine/visibility/PlaneAxes.h"

void DrawList::Reset(const PanelLayout& layout, std::size_t total) {
  shownIn_.assign(layout.first.size(), {});
  for (std::size_t g = 0; g < layout.first.size(); ++g) shownIn_[g].assign(layout.first[g].size(), 0u);
  rangeFirsts_.reserve(total);
  rangeCounts_.reserve(total);
  gaps_.reserve(total);
  sortedGaps_.reserve(total);
}

void DrawList::Build(std::vector<PanelHit>& hits, const std::vector<PanelPart>& clips,
                     const std::vector<PanelGroup>& groups,
                     const std::vector<PanelStacks>& stacks, const PanelLayout& layout) {
  std::sort(hits.begin(), hits.end(), [&](const PanelHit& a, const PanelHit& b) {
    if (a.group != b.group) return a.group < b.group;
    return layout.first[std::size_t(a.group)][std::size_t(a.panel)] <
           layout.first[std::size_t(b.group)][std::size_t(b.panel)];
  });
  sets_.clear();
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const auto& hit = hits[i];
    const std::int32_t texture = layout.texture[std::size_t(hit.group)][std::size_t(hit.panel)];
    // Only neighbouring hits are compared, so a set covers a texture's panels in a group only as
    // far as they lie together in the buffer.
    if (sets_.empty() || sets_.back().group != hit.group || sets_.back().texture != texture)
      sets_.push_back({hit.group, texture, i, i, hit.distance});
    sets_.back().end = i + 1;
    sets_.back().nearest = std::min(sets_.back().nearest, hit.distance);
  }
  // Sets hold indices into the hits, so reordering the sets leaves the hits in buffer order.
  std::sort(sets_.begin(), sets_.end(),
            [](const DrawSet& a, const DrawSet& b) { return a.nearest < b.nearest; });
  // A fresh mark is 0, so the counter must never stay at 0, or panels never seen would count as
  // shown. Raising the number drops last frame's marks without clearing them.
  if (++frameCount_ == 0) {  // after 2^32 frames: start the marks again
    for (auto& marks : shownIn_) std::fill(marks.begin(), marks.end(), 0u);
    frameCount_ = 1;
  }
  for (const PanelHit& hit : hits)  // the clipped ones are drawn on their own
    if (hit.clip < 0) shownIn_[std::size_t(hit.group)][std::size_t(hit.panel)] = frameCount_;
  rangeFirsts_.clear();
  rangeCounts_.clear();
  stream_.clear();
  for (DrawSet& set : sets_) {
    const std::size_t g = std::size_t(set.group);
    GatherSet(set, hits, clips, groups[g], stacks[g], layout.first[g]);
  }
}

long DrawList::VertexCount() const {
  long count = 0;
  for (const std::int32_t n : rangeCounts_) count += n;
  return count + long(stream_.size());
}

void DrawList::GatherSet(DrawSet& set, const std::vector<PanelHit>& hits,
                         const std::vector<PanelPart>& clips, const PanelGroup& group,
                         const PanelStacks& stacks, const std::vector<std::int32_t>& first) {
  const std::vector<PanelRecord>& panels = *group.panels;
  const std::vector<std::uint32_t>& shownIn = shownIn_[std::size_t(set.group)];
  auto shown = [&](std::int32_t panel) {
    return panel >= 0 && shownIn[std::size_t(panel)] == frameCount_;
  };
  // Ranges and stream vertices of all sets share the same vectors; each set remembers where its
  // own part starts.
  set.rangesBegin = rangeFirsts_.size();
  set.streamFirst = std::int32_t(stream_.size());
  for (std::size_t i = set.begin; i < set.end; ++i) {
    const std::int32_t panel = hits[i].panel;
    if (hits[i].clip >= 0) {
      AppendClip(panels[std::size_t(panel)], clips[std::size_t(hits[i].clip)], group.position);
      continue;
    }
    // A clipped or hidden wall below carries no mark for this frame, so this wall then starts a
    // run of its own.
    if (shown(stacks.Below(std::size_t(panel)))) continue;  // drawn with the wall below
    std::int32_t top = panel;
    int count = 1;
    // Climbs while the next wall shows whole. With walls 0, 1 and 2 stacked and all marked, wall 0
    // ends with top 2 and count 3, and the other two are skipped above.
    while (shown(stacks.Above(std::size_t(top)))) {
      top = stacks.Above(std::size_t(top));
      ++count;
    }
    if (count > 1) {
      for (const PanelVertex& v :
           StackTriangles(panels[std::size_t(panel)], panels[std::size_t(top)], count))
        stream_.push_back(v);
      continue;
    }
    const std::int32_t at = first[std::size_t(panel)];
    // The size test keeps a set from extending the previous set's last range. A range at 12 with 6
    // vertices ends at 18, so a panel at 18 makes it 12 long, while one at 24 opens a new range.
    if (rangeCounts_.size() > set.rangesBegin && rangeFirsts_.back() + rangeCounts_.back() == at)
      rangeCounts_.back() += 6;
    else {
      rangeFirsts_.push_back(at);
      rangeCounts_.push_back(6);
    }
  }
  // Must run before rangesEnd is taken, as it may shorten the vectors.
  CoalesceRanges(set.rangesBegin);
  set.rangesEnd = rangeFirsts_.size();
  set.streamCount = std::int32_t(stream_.size()) - set.streamFirst;
}

void DrawList::AppendClip(const PanelRecord& panel, const PanelPart& clip,
                          const std::array<double, 3>& at) {
  const std::size_t a = std::size_t(clip.axis), u = std::size_t(kU[clip.axis]),
                    v = std::size_t(kV[clip.axis]);
  // Rebuilds a corner from the clip's plane coordinate and its two coordinates within that plane,
  // then subtracts the group's position to get back to the panel's own coordinates.
  auto corner = [&](int k) {
    std::array<double, 3> p{};
    p[a] = clip.coord;
    p[u] = clip.points[std::size_t(k)][0];
    p[v] = clip.points[std::size_t(k)][1];
    return PanelPoint(panel, p[0] - at[0], p[1] - at[1], p[2] - at[2]);
  };
  const PanelVertex first = corner(0);
  PanelVertex previous = corner(1);
  // Each step reuses the first corner and the previous one: four corners give the triangles 0-1-2
  // and 0-2-3.
  for (int k = 2; k < clip.count; ++k) {  // a fan: the part is convex
    const PanelVertex next = corner(k);
    stream_.insert(stream_.end(), {first, previous, next});
    previous = next;
  }
}

void DrawList::CoalesceRanges(std::size_t from) {
  constexpr std::size_t kMaxRanges = 256;  // the largest set, the core walls, has 1360 panels
  const std::size_t ranges = rangeFirsts_.size() - from;
  if (ranges <= kMaxRanges) return;
  gaps_.clear();
  for (std::size_t k = from + 1; k < rangeFirsts_.size(); ++k)
    gaps_.push_back(rangeFirsts_[k] - (rangeFirsts_[k - 1] + rangeCounts_[k - 1]));
  // Fill every gap up to the size that leaves at most kMaxRanges ranges.
  sortedGaps_ = gaps_;
  // Filling one gap removes one range: 300 ranges need 44 gaps filled. There are 299 gaps then,
  // and in general always enough, so the index below stays in range.
  const std::size_t fill = ranges - kMaxRanges;
  // Works on a copy, because the merge below needs the gaps in buffer order. For 300 ranges this
  // puts the 44th smallest gap at index 43.
  std::nth_element(sortedGaps_.begin(), sortedGaps_.begin() + long(fill - 1), sortedGaps_.end());
  const std::int32_t limit = sortedGaps_[fill - 1];
  std::size_t out = from;
  for (std::size_t k = from + 1; k < rangeFirsts_.size(); ++k) {
    // Gaps equal to the limit are filled as well, so ties can leave fewer than kMaxRanges ranges.
    // Merging 0 to 6 with 12 to 18 gives one range of 18 vertices. Since out stays below k, no
    // range is overwritten before it is read.
    if (gaps_[k - 1 - from] <= limit)
      rangeCounts_[out] = rangeFirsts_[k] + rangeCounts_[k] - rangeFirsts_[out];
    else {
      ++out;
      rangeFirsts_[out] = rangeFirsts_[k];
      rangeCounts_[out] = rangeCounts_[k];
    }
  }
  rangeFirsts_.resize(out + 1);
  rangeCounts_.resize(out + 1);
}
