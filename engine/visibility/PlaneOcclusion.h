#pragma once
#include <cstdint>

#include "engine/visibility/Box3.h"
#include "engine/visibility/FrameScratch.h"
#include "engine/visibility/OccluderPlanes.h"
#include "engine/visibility/Rect2.h"
#include "engine/visibility/ViewMath.h"

// The box's shadow on the plane across `axis` at `coord`, seen from the eye.
Rect2 Shadow(const Box3& box, int axis, double coord, const std::array<double, 3>& eye);
// Whether a rectangle of the plane across `axis` at `coord` lies beyond the near plane.
bool BeyondNear(const Rect2& rect, int axis, double coord, const ViewSetup& view);
// Whether the near plane's corners may reach the plane across `axis` at `coord`.
bool NearEye(int axis, double coord, const ViewSetup& view);

// Occlusion by occluder planes, one frame's worth. A box that lies wholly beyond such a plane,
// seen from the eye, is hidden when the plane's opaque part covers the box's shadow on the
// plane, since every sight line to the box passes through that shadow.
class PlaneOcclusion {
 public:
  PlaneOcclusion(const StillPlanes& still, const MovingPlanes& moving, const ViewSetup& view,
             FrameScratch& scratch)
      : still_(still), moving_(moving), view_(view), scratch_(scratch) {}

  // `flatLo`, `flatHi`: bit a set where a panel lies in the box's low or high face across a.
  // `onePanel`: the box is a single panel's, which may be tested past openings too.
  // `stillPlanes`: the still groups' planes too, not only the moving groups'.
  bool Hidden(const Box3& box, std::uint8_t flatLo, std::uint8_t flatHi, bool onePanel,
              bool stillPlanes) const;

 private:
  bool ShadowCovered(const Box3& box, const OccluderPlane& plane, bool onePanel) const;
  // The box's shadow on `plane` is not covered: whether every sight line through the plane's
  // openings leaves the column above them through its walls before it reaches the box.
  bool HiddenPastOpening(const Box3& box, const OccluderPlane& plane, const Rect2& shadow) const;
  bool HiddenPastOneOpening(const Box3& box, const OccluderPlane& plane, const Rect2& open) const;

  const StillPlanes& still_;
  const MovingPlanes& moving_;
  const ViewSetup& view_;
  FrameScratch& scratch_;
};
