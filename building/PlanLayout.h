#pragma once
#include <string_view>

#include "building/Panels.h"

// The plan that every level shares: two cores from X -32.5 to -12.5 and 12.5 to 32.5, both
// from Z -46.25 to the core back edge, with the car door in the -X core's inner wall.

struct Tiling {
  float u, v;
};

struct SlabTilings {
  Tiling minusZBand, plusZBand, wing, centreStrip;
};

// The five floor panels of a slab or ceiling in "Room", leaving both core footprints open.
// `halfWidth` is W, `backEdge` the slab back edge Bs.
void AddSlab(const PanelTarget& target, std::string_view texture, float halfWidth,
             float backEdge, float altitude, const SlabTilings& tilings);

// The ten core walls of a level in "Shafts", 25 high from `floorAltitude`, the door header
// over the car door closing the opening from 19.5 up. `coreBackEdge` is Bc.
void AddCoreWalls(const PanelTarget& target, std::string_view texture, float coreBackEdge,
                  std::int32_t floorAltitude);
