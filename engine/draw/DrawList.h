#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/draw/PanelStacks.h"
#include "engine/visibility/PanelClipping.h"
#include "engine/visibility/PanelGeometry.h"
#include "engine/visibility/PanelGroup.h"
#include "engine/visibility/PanelHit.h"

// Where each panel lies in the panel vertex buffer as uploaded: per group, per panel, its
// first vertex (six follow) and its texture.
struct PanelLayout {
  std::vector<std::vector<std::int32_t>> first;
  std::vector<std::vector<std::int32_t>> texture;
};

// One draw call's worth: a (group, texture) set, as ranges of the panel buffer and as
// triangles of the frame's own stream buffer (joined stacks and cut panels).
struct DrawSet {
  std::int32_t group;
  std::int32_t texture;
  std::size_t begin, end;  // its hits, in the hits the list was built from
  double nearest;          // the smallest distance among them
  std::size_t rangesBegin = 0, rangesEnd = 0;  // in RangeFirsts() and RangeCounts()
  std::int32_t streamFirst = 0;                // in StreamVertices()
  std::int32_t streamCount = 0;
};

// What a culled frame draws, from the panels found to show. One call per (group, texture)
// set, its panels in buffer order so that neighbours join into one range, and the sets
// nearest first, so that the depth test turns away what the near ones hide before it is
// shaded. Only a set that would break into some hundreds of ranges has its smallest gaps
// filled with the hidden panels between: a range costs the rasteriser less than the
// triangles of a hidden panel, so at eight ranges a set, looking up the shaft or down on the
// roof, the filling drew more than a fifth of the tower again. Walls stacked storey on storey
// that show together are drawn as one quad each, and panels seen only through openings cut
// to what shows, from a small buffer written each frame: up a shaft the seams and diagonals
// of the walls, and the hidden parts of the cut panels, cost the rasteriser more than what
// shows.
class DrawList {
 public:
  // For the groups of `layout`, `total` panels in all.
  void Reset(const PanelLayout& layout, std::size_t total);
  // `hits` is sorted into buffer order, and the sets refer to it.
  void Build(std::vector<PanelHit>& hits, const std::vector<PanelPart>& clips,
             const std::vector<PanelGroup>& groups,
             const std::vector<PanelStacks>& stacks, const PanelLayout& layout);

  const std::vector<DrawSet>& Sets() const { return sets_; }
  const std::vector<std::int32_t>& RangeFirsts() const { return rangeFirsts_; }
  const std::vector<std::int32_t>& RangeCounts() const { return rangeCounts_; }
  const std::vector<PanelVertex>& StreamVertices() const { return stream_; }
  // The vertices of the ranges and the stream, hidden gap panels included.
  long VertexCount() const;

 private:
  void GatherSet(DrawSet& set, const std::vector<PanelHit>& hits,
                 const std::vector<PanelPart>& clips, const PanelGroup& group,
                 const PanelStacks& stacks, const std::vector<std::int32_t>& first);
  // The part of the panel (of a group standing at `at`) that can show, as stream triangles.
  void AppendClip(const PanelRecord& panel, const PanelPart& clip,
                  const std::array<double, 3>& at);
  // Fills the smallest gaps between the ranges from `from` on, as far as it takes to keep a
  // set's draw call to a few hundred ranges.
  void CoalesceRanges(std::size_t from);

  std::vector<DrawSet> sets_;
  std::vector<std::int32_t> rangeFirsts_, rangeCounts_;
  std::vector<std::int32_t> gaps_, sortedGaps_;
  std::vector<PanelVertex> stream_;
  // Per group, per panel: the frame in which it was last found to show.
  std::vector<std::vector<std::uint32_t>> shownIn_;
  std::uint32_t frameCount_ = 0;
};
