#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "building/PlanLayout.h"

// One row of the section table: a run of storeys that share a footprint and a plan.
struct StoreySection {
  std::int16_t firstStorey, lastStorey;
  std::string_view progressLine;
  float halfWidth;     // W: the facade stands at X = -W and X = W
  float slabBackEdge;  // Bs
  float coreBackEdge;  // Bc
  SlabTilings slabTilings;  // shared by the slab and the ceiling above it
  float facadeRepeats;     // tileU of each facade wall
};

// Sections A to E in build order. The facade steps in at each new section; the depth in Z
// stays the same all the way up.
inline constexpr std::array<StoreySection, 5> kStoreySections{{
    {2, 39, "Processing Floors 2 to 39...", 150, 46.25f, 46.25f,
     {{30, 5}, {30, 5}, {11, 10}, {2, 10}}, 9},
    {40, 79, "Processing Floors 40 to 79", 115, 30.83f, 30.83f,
     {{10, 3}, {10, 3}, {3, 3}, {1, 3}}, 7},
    // The slab stops at 9 while the cores run on to 15.41, so the +Z band roofs over the
    // back of both shafts here.
    {80, 117, "Processing Floors 80 to 117", 90, 9, 15.41f,
     {{10, 3}, {10, 3}, {3, 3}, {1, 3}}, 5},
    {118, 134, "Processing Floors 118 to 134", 65, 0, 0,
     {{10, 3}, {10, 3}, {3, 3}, {1, 3}}, 4},
    {135, 137, "Processing Floors 135 to 137", 50, -15.42f, -15.42f,
     {{8, 3.8f}, {8, 8.6f}, {1.4f, 2.4f}, {2, 2.4f}}, 3},
}};

// The 24 panels of storey n of `section`.
void AddStorey(const PanelTarget& target, const StoreySection& section, std::int16_t n);

// The two strips of roof between a section's facade at X = +-outerHalfWidth and the next
// section's at +-innerHalfWidth, at the floor altitude of the next section's first storey.
void AddSetbackRoof(const PanelTarget& target, float outerHalfWidth, float innerHalfWidth,
                    std::int16_t nextFirstStorey);
