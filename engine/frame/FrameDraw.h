#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/draw/DrawList.h"
#include "engine/visibility/PanelGeometry.h"
#include "engine/visibility/PanelClipping.h"
#include "engine/visibility/PanelHit.h"
#include "engine/visibility/ViewMath.h"

// A run of the panel vertices of one group with one texture: `count` vertices from `first`.
struct PanelBatch {
  std::int32_t group;
  std::int32_t texture;
  std::int32_t first;
  std::int32_t count;
};

// The panels as vertex data, made once per panel set: six vertices a panel, each group's
// panels ordered by texture, and the runs of one group and texture in buffer order.
struct StaticGeometry {
  std::vector<PanelVertex> vertices;
  std::vector<PanelBatch> batches;
  // Rises each time the panel set is made anew: a device uploads when it has another.
  std::uint32_t generation = 0;
};

// One frame as a device draws it, and all that it needs besides the static geometry and the
// textures. A skipped frame draws nothing and leaves the picture on the screen as it is.
// Otherwise: clear, then with the view's matrix draw each batch whole (culling off), or each
// set of the draw list in its order (culling on): its ranges of the static vertices, then its
// triangles of the frame's stream. Every draw is offset by its group's position.
struct FrameDraw {
  bool skip = false;
  ViewSetup view;
  std::span<const std::array<double, 3>> offsets;  // per group
  std::span<const PanelBatch> batches;             // culling off
  std::span<const DrawSet> sets;                   // culling on, nearest first
  std::span<const std::int32_t> rangeFirsts, rangeCounts;
  std::span<const PanelVertex> stream;
  std::span<const PanelHit> hits;  // the panels found to show, culling on
  std::span<const PanelPart> clips;  // the parts that alone can show of them, by their `clip`
  // With culling on and the left-out panels asked for: the panels the hits leave out, drawn
  // after the sets, for a whole tower whose shown part is drawn as the culled frame draws it.
  std::span<const PanelBatch> leftOut;
  int panels = 0;                  // panels drawn
  long rangeVertices = 0;          // vertices of the ranges and stream, hidden gap panels included
};
