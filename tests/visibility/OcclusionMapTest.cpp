#include "engine/visibility/OcclusionMap.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

PanelRecord Wall(float x1, float z1, float x2, float z2, float base, float height) {
  return {PanelRecord::Kind::Wall, 1, x1, z1, x2, z2, height, base, 1, 1};
}
PanelRecord Floor(float x1, float z1, float x2, float z2, float altitude) {
  return {PanelRecord::Kind::Floor, 1, x1, z1, x2, z2, 0, altitude, 1, 1};
}

// The panels that survive when all of `panels` are found, each drawn whole unless its index
// is in `cut` (drawn only in part, as a panel seen through openings is).
std::vector<std::int32_t> Kept(const std::vector<PanelRecord>& panels, const Vector3& eye,
                               const Vector3& forward, std::vector<std::int32_t> cut = {},
                               std::size_t fewest = 2, bool few = false) {
  const std::vector<PanelGroup> groups = {{&panels, {0, 0, 0}}};
  std::vector<PanelHit> hits;
  for (std::int32_t i = 0; i < std::int32_t(panels.size()); ++i) {
    const bool part = std::find(cut.begin(), cut.end(), i) != cut.end();
    hits.push_back({0, i, 0.0, part ? 0 : -1});
  }
  OcclusionMap map(fewest);
  map.Cull(MakeViewSetup(eye, forward, {0, 1, 0}, 90, 1.0, 1.0, 1000, 200, 200), groups, hits,
           few);
  std::vector<std::int32_t> kept;
  for (const PanelHit& h : hits) kept.push_back(h.panel);
  std::sort(kept.begin(), kept.end());
  return kept;
}

using Ids = std::vector<std::int32_t>;
const Vector3 kEye{0, 5, 20}, kAhead{0, 0, -1};

TEST(OcclusionMap, AWallHidesWhatLiesWhollyBehindIt) {
  const std::vector<PanelRecord> panels = {
      Wall(-50, 0, 50, 0, -20, 60),   // 0: across the view
      Wall(-5, -30, 5, -30, 0, 10),   // 1: straight behind it
      Floor(-10, -40, 10, -20, 1),    // 2: a floor behind it
  };
  EXPECT_EQ(Kept(panels, kEye, kAhead), (Ids{0}));
}

TEST(OcclusionMap, WhatShowsBesideAboveOrBeforeTheWallIsKept) {
  const std::vector<PanelRecord> panels = {
      Wall(-10, 0, 10, 0, 0, 10),     // 0: a low wall
      Wall(-5, -30, 5, -30, 0, 30),   // 1: rises above it, far behind
      Wall(20, -30, 45, -30, 0, 5),   // 2: reaches past its end
      Wall(-3, 10, 3, 10, 2, 4),      // 3: before it
      Wall(-2, -10, 2, -10, 0, 4),    // 4: wholly behind it
  };
  EXPECT_EQ(Kept(panels, kEye, kAhead), (Ids{0, 1, 2, 3}));
}

// Storeys of a facade, one panel each, hide together what none hides alone: their shared
// edges leave no gap. A gap that holds a row of pixel centres, and what lies behind it shows.
TEST(OcclusionMap, PanelsThatShareAnEdgeHideTogether) {
  std::vector<PanelRecord> panels;
  for (int storey = 0; storey < 4; ++storey) panels.push_back(Wall(-50, 0, 50, 0, -20 + 15.0f * storey, 15));
  panels.push_back(Wall(-5, -30, 5, -30, 15, 10));  // 4: behind the seam at 10
  EXPECT_EQ(Kept(panels, kEye, kAhead), (Ids{0, 1, 2, 3}));

  panels[2] = Wall(-50, 0, 50, 0, 10.3f, 14.7f);  // a pixel and a half above the one below
  EXPECT_EQ(Kept(panels, kEye, kAhead), (Ids{0, 1, 2, 3, 4}));
}

// A setback: a roof over the storeys below, with the facades of the storeys above and below
// meeting its edges. Seen from above the roof, a floor beneath it hides behind the roof and
// the facade below together, though neither hides it alone.
TEST(OcclusionMap, ARoofAndTheFacadeRisingFromItHideTogether) {
  const std::vector<PanelRecord> panels = {
      Floor(-50, -20, 50, 0, 0),         // 0: the roof, from z = -20 to the edge at 0
      Wall(-50, -20, 50, -20, 0, 40),    // 1: the facade above, rising from its inner edge
      Wall(-50, 0, 50, 0, -30, 30),      // 2: the facade below, up to the roof's edge
      Floor(-40, -60, 40, -25, -25),     // 3: a floor further down, further in
  };
  EXPECT_EQ(Kept(panels, {0, 8, 10}, {0, -0.3f, -1}), (Ids{0, 1, 2}));
}

// A panel drawn only in part covers no more than that part: it hides nothing.
TEST(OcclusionMap, APanelDrawnInPartHidesNothing) {
  const std::vector<PanelRecord> panels = {
      Wall(-50, 0, 50, 0, -20, 60),   // 0: across the view
      Wall(-5, -30, 5, -30, 0, 10),   // 1: straight behind it
  };
  EXPECT_EQ(Kept(panels, kEye, kAhead, {0}), (Ids{0, 1}));
}

// A floor that the near plane cuts open under the eye hides what lies below it beyond the
// cut, but not what shows through the cut.
TEST(OcclusionMap, AFloorTheNearPlaneCutsHidesOnlyBeyondTheCut) {
  const std::vector<PanelRecord> panels = {
      Floor(-50, -50, 50, 10, 0),  // 0: underfoot, reaching behind the eye
      Floor(-2, -40, 2, -30, -5),  // 1: below it, far ahead
      Floor(-2, -9, 2, -6, -5),    // 2: below it, seen through the cut
  };
  EXPECT_EQ(Kept(panels, {0, 0.5f, 0}, {0, -1, -1}), (Ids{0, 2}));
}

// A frame that finds few panels is left as it is, unless asked (outside the cells).
TEST(OcclusionMap, FewerPanelsThanTheLeastAreLeftAlone) {
  std::vector<PanelRecord> panels = {
      Wall(-50, 0, 50, 0, -20, 60),  // 0: across the view
      Wall(-5, -30, 5, -30, 0, 10),  // 1: straight behind it
  };
  EXPECT_EQ(Kept(panels, kEye, kAhead, {}, OcclusionMap::kFewestPanels), (Ids{0, 1}));
  EXPECT_EQ(Kept(panels, kEye, kAhead, {}, OcclusionMap::kFewestPanels, true), (Ids{0}));
  // Enough of them, each behind the wall, and all but the wall go.
  Ids wall{0};
  while (panels.size() < OcclusionMap::kFewestPanels)
    panels.push_back(Wall(-5, -30 - float(panels.size()), 5, -30 - float(panels.size()), 0, 10));
  EXPECT_EQ(Kept(panels, kEye, kAhead, {}, OcclusionMap::kFewestPanels), wall);
}

// Two surfaces that tie in depth both stay: either may win a pixel.
TEST(OcclusionMap, APanelInTheOccludersPlaneIsKept) {
  const std::vector<PanelRecord> panels = {
      Wall(-50, 0, 50, 0, -20, 60),
      Wall(-5, 0, 5, 0, 0, 10),
  };
  EXPECT_EQ(Kept(panels, kEye, kAhead), (Ids{0, 1}));
}

// A long wall that recedes from beside the eye, laid first since its near end is nearest,
// does not keep a nearer wall from hiding what lies behind both.
TEST(OcclusionMap, AFarPanelLaidFirstDoesNotSpoilTheNearerOnes) {
  const std::vector<PanelRecord> panels = {
      Wall(-6, 18, -6, -200, -20, 60),  // 0: receding along the left, its near end nearest
      Wall(-50, -10, 50, -10, -20, 60), // 1: across the view, beyond that near end
      Wall(-5, -40, 5, -40, 0, 10),     // 2: behind both
  };
  EXPECT_EQ(Kept(panels, kEye, kAhead), (Ids{0, 1}));
}

}  // namespace
