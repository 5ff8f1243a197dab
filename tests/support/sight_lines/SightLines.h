#pragma once
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/visibility/PanelClipping.h"
#include "engine/visibility/PanelGroup.h"
#include "engine/visibility/PanelHit.h"
#include "engine/visibility/ViewMath.h"

// What each pixel's sight line found.
enum class SightLine : std::uint8_t {
  Sky,      // it meets no panel between the near and the far plane
  Shown,    // the first panel it meets is among the frame's hits, and it meets the part kept
  Missing,  // the first panel it meets was left out, or cut away where the line meets it
  Edge,     // as Missing, but its centre lies within a hair of a drawn edge: rounding decides
};

struct SightLineReport {
  int width = 0, height = 0;
  int missing = 0;        // pixels
  int missingPanels = 0;  // the distinct first panels of those pixels
  int edge = 0;           // pixels
  // Per pixel, rows from top to bottom.
  std::vector<SightLine> status;
  // The first panel met, numbered through the groups' panels in order; -1 for none. Of panels
  // that tie, the lowest number.
  std::vector<std::int32_t> nearest;
  // The (group, panel) of each missing first panel, in order.
  std::vector<std::pair<std::int32_t, std::int32_t>> missingList;
};

struct SightLineOptions {
  // Two panels met at view depths within this fraction of each other tie: either may show.
  double tie = 1e-6;
  // A failing pixel whose centre lies this close, in pixels, to the outline of a panel met
  // first or in front (the near plane's cut included), or to the part of it kept, is an edge.
  double edgePixels = 0.01;
};

// Casts the sight line through every pixel centre of `view` (as the rasteriser samples them:
// the centre of column c, row r from the top, at c + 0.5, r + 0.5 from the view's top left
// corner) in double precision against every panel of `groups`, from the near plane to the far
// plane, and checks each pixel's first panel against what the frame found to show: `hits` (with
// their `clip` indices into `clips`, the parts that alone can show, in world coordinates).
SightLineReport CheckSightLines(const std::vector<PanelGroup>& groups, const ViewSetup& view,
                                std::span<const PanelHit> hits,
                                std::span<const PanelPart> clips,
                                const SightLineOptions& options = {});
