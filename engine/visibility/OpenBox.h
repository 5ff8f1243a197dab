#pragma once
#include <array>

#include "engine/visibility/Box3.h"
#include "engine/visibility/OccluderPlanes.h"
#include "engine/visibility/PanelClipping.h"
#include "engine/visibility/Rect2.h"
#include "engine/visibility/ViewMath.h"

// The moving groups' box where their planes close five of its sides and leave the sixth open
// (the car, open at its door), seen from before the open side. A sight line that enters the
// box through the open side has to leave it through one of the five closed sides: whatever
// lies beyond them and is only seen through the open side is hidden. That is how the car
// hides the shaft behind it from a landing, which no one of its walls does alone.
//
// A closed side's edge along the open side may run along a still wall's edge (the car's side
// wall along the door's jamb), drawn from other corners a hair apart, where the rasteriser can
// leave a pixel centre between the two (a T-junction crack). So what is hidden keeps the
// strips of it that sight lines within two pixels of the open side's edges reach: drawn, they
// show in such a crack what the whole tower shows there.
class OpenBox {
 public:
  // False when the moving groups make no such box this frame, the eye is not before its open
  // side, or the near plane may cut the open side.
  bool Build(const MovingPlanes& moving, const ViewSetup& view);
  // For the flat convex region of the plane across `axis` at `coord` with the corners
  // `points` (in the plane's two coordinates): -1 where it may show, else the number of the
  // strips of it put in `strips`, the only parts of it left to draw.
  int Hide(int axis, double coord, const std::array<double, 2>* points, int count,
           std::array<PanelPart, 4>& strips) const;

 private:
  using Normal = std::array<double, 3>;

  Box3 box_;         // closed on every side but the open one
  int open_ = 0;     // the open side's axis
  double side_ = 0;  // and where it lies on it
  bool openHigh_ = false;
  // Per edge of the open side, the plane through the eye and the edge, facing into the open
  // side and tilted two pixels outwards, and facing out of it and tilted two pixels inwards:
  // the sight lines within two pixels of the edge are on the inner side of both.
  std::array<std::array<Normal, 2>, 4> edges_{};
  ViewSetup view_;
};
