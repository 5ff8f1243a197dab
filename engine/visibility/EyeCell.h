#pragma once
#include <vector>

#include "engine/visibility/Box3.h"
#include "engine/visibility/FrameScratch.h"
#include "engine/visibility/OccluderPlanes.h"
#include "engine/visibility/RectangleCone.h"
#include "engine/visibility/ViewMath.h"

// This frame's box round the eye between the nearest occluder planes on each side, and the
// sight lines through the openings in its faces: a box wholly outside it is hidden when no
// sight line through them reaches it.
class EyeCell {
 public:
  // False when some side has no plane, or the openings are too many to be worth the tests.
  // `movingOnly`: only a cell that the moving groups' planes close, round an eye riding in them.
  bool Build(const ViewSetup& view, const StillPlanes& still, const MovingPlanes& moving,
             bool movingOnly, FrameScratch& scratch);
  bool Hides(const Box3& box, bool onePanel) const;

 private:
  Box3 cell_;
  std::vector<RectangleCone> openings_;  // the sight lines through each
};
