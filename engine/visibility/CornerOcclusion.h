#pragma once
#include <cstdint>
#include <vector>

#include "engine/visibility/Box3.h"
#include "engine/visibility/FrameScratch.h"
#include "engine/visibility/OccluderPlanes.h"
#include "engine/visibility/PanelClipping.h"
#include "engine/visibility/PanelGroup.h"
#include "engine/visibility/PanelHit.h"
#include "engine/visibility/ViewMath.h"

// Two occluder planes across different axes that meet along a line, a setback's roof and the
// facade below its outer edge, hide together what lies beyond both where neither hides it
// alone: the ceilings just under the roof, the storeys behind the facade. The plane through
// the eye and the line where the two planes meet parts the sight lines: those on one side of
// it cross the one plane on its side of the line, those on the other the other plane. A panel
// is cut along that plane into two parts, and each part is hidden when its shadow on one of the
// two planes lies within that plane's opaque part. With both parts hidden the panel is left
// out; with one, only the other is drawn, widened by a pixel (the facade above the roof seen
// from below it, over the facade that rises to the roof's edge).
//
// Made for the eye outside the cells, where the planes are tried one at a time; only panels
// large on the screen are worth the tests.
class CornerOcclusion {
 public:
  // What two planes do to one panel's flat box.
  enum class Verdict : std::uint8_t { Shows, Hidden, Cut };
  // The box lies beyond both planes, seen from the eye; `kept` is the part of it that may
  // show where the verdict is Cut.
  static Verdict Test(const Box3& box, const OccluderPlane& one, const OccluderPlane& other,
                      const ViewSetup& view, const StillPlanes& still, FrameScratch& scratch,
                      PanelPart& kept);

  // Drops from `hits` the still groups' panels that two planes hide together, and finds the
  // parts that may show of those that one hides in part. Hits already cut are left as they
  // are.
  void Drop(const ViewSetup& view, const StillPlanes& still, const std::vector<PanelGroup>& groups,
            const std::vector<bool>& mobile, std::vector<PanelHit>& hits, FrameScratch& scratch);
  // Cuts the hits of the panels that Drop found hidden in part to the parts that may show,
  // adding them to `clips`. Apart, so that the panels laid into the coverage map in between
  // are laid whole: the part of one that a plane hides lies behind that plane, and so does
  // what it hides there.
  void Cut(std::vector<PanelHit>& hits, std::vector<PanelPart>& clips) const;

 private:
  struct Found {
    std::int32_t group, panel;
    PanelPart part;
  };
  std::vector<Found> cuts_;
};
