#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/PanelRecord.h"
#include "engine/visibility/ViewMath.h"

// Sight lines cast through the pixel centres, by brute force, against every panel: what the
// depth buffer should hold with nothing left out and nothing added.
struct RayGroup {
  const std::vector<PanelRecord>* panels = nullptr;
  std::array<double, 3> position{};
};

// Per pixel, rows from top to bottom: the window depth, as the depth buffer holds it, of the
// first panel that the sight line through the pixel's centre meets at a view depth from the
// near plane to the far plane; 1 where it meets none. Where it meets a panel within a hair of
// the near plane (a fraction `tie` of its distance: a row or two of pixels where a slab a unit
// away crosses it), rounding in the clipping and the rasteriser's snapping to its grid decide
// whether that panel's fragment is kept: `beyond` holds what lies past the hair, `withTies` what lies
// past the near plane less the hair. Elsewhere the two are the same. A panel whose plane holds
// the eye is seen edge-on: rounding decides whether the pixels whose sight lines run within a
// pixel of that plane, over the panel, show a sliver of it; `edgeOn` marks them.
// `panel` numbers the panel that `beyond` met (counting through the groups' panels in order),
// -1 where it met none.
struct RayDepths {
  std::vector<float> beyond, withTies;
  std::vector<std::int32_t> panel;
  std::vector<std::uint8_t> edgeOn;
  float tieDepth = 0;  // the window depth at the hair's far side: a tie shows at most this
};
RayDepths RayCastDepths(const std::vector<RayGroup>& groups, const ViewSetup& view,
                        double tie = 1e-2);
