#pragma once
#include <vector>

#include "engine/visibility/Box3.h"
#include "engine/visibility/FrameScratch.h"
#include "engine/visibility/OccluderPlanes.h"
#include "engine/visibility/PanelClipping.h"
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
  // Cuts `part`, of the panel with bounds `panel`, to the sight lines through the openings,
  // each widened by a pixel: all of a panel wholly outside the cell that can show lies within
  // them. False when nothing is left; a panel that reaches into the cell is left as it was.
  bool CutToOpenings(const Box3& panel, const ViewSetup& view, PanelPart& part) const;

 private:
  // The planes through the eye and an opening's edges, as normals n with n . (P - eye) >= 0
  // for the points P of its cone, tilted out by a pixel; none where the eye lies in its plane.
  struct OpeningSides {
    int count = 0;
    std::array<std::array<double, 3>, 4> normals{};
  };
  static OpeningSides SidesOf(const ViewSetup& view, int axis, double coord,
                              const RectangleCone& cone);

  Box3 cell_;
  std::vector<RectangleCone> openings_;  // the sight lines through each
  std::vector<OpeningSides> sides_;      // and the planes that bound them
};
