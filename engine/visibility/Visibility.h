#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/visibility/CellGrid.h"
#include "engine/visibility/CellPanels.h"
#include "engine/visibility/CornerOcclusion.h"
#include "engine/visibility/EyeCell.h"
#include "engine/visibility/FacePanels.h"
#include "engine/visibility/FrameScratch.h"
#include "engine/visibility/OcclusionMap.h"
#include "engine/visibility/OccluderPlanes.h"
#include "engine/visibility/OpenBox.h"
#include "engine/visibility/PanelClipping.h"
#include "engine/visibility/PanelGroup.h"
#include "engine/visibility/PanelHit.h"
#include "engine/visibility/PanelTree.h"
#include "engine/visibility/PixelCoverage.h"
#include "engine/visibility/PortalWalk.h"
#include "engine/visibility/ViewMath.h"

// Which panels can show in a frame. Every panel is tested against the view frustum, and
// against occluder planes: the axis-aligned planes in which panels lie, with the union of
// those panels as the opaque part of each plane (see PlaneOcclusion). Floors, slabs, facades and
// walls with door openings all work this way without knowing what they are: the openings are
// simply the parts of a plane that no panel covers.
//
// Where the eye stands between planes on every side, the cells between them (CellGrid) are
// walked outwards from the eye's (PortalWalk), and the panels on a reached cell's faces that
// its cone meets are the ones that may show (CellPanels). That hides what the planes one at a
// time cannot: a room seen through two doors in turn, the storeys seen from a shaft only
// through their own door. Elsewhere each group's bounding-volume tree (PanelTree) is walked
// and each box tested in turn.
//
// Outside the cells, two planes that meet along a line (a setback's roof and the facade below
// its edge) hide together what lies beyond both, and a panel that one of them hides in part is
// cut to the rest (CornerOcclusion). Last, the panels found are laid into a coarse picture of
// the frame (OcclusionMap), and those that others of them hide together are dropped: a
// setback's roof and the facade rising from it, a shaft's wall seen storey by storey.
//
// Groups that have stayed where they were when the occluders were made give the occluder
// planes. A group that moves (the car) gives planes of its own, made afresh each frame where
// it then stands: its walls, close to the eye whenever one rides in it, hide most of the shaft;
// seen from a landing through its open door, it hides the shaft behind it (OpenBox). Once it
// stands where it stood the frame before, the occluders are made again with it among the
// still groups where it now stands, so that it makes cells like the rest: at a stop, the walk
// from inside the car sees out only through its door. When it moves on, the occluders made
// without it before are taken up again: they have not changed since.
class Visibility {
 public:
  using Group = PanelGroup;
  using Hit = PanelHit;
  using Clip = PanelPart;

  void Build(const std::vector<Group>& groups);
  // Called once a frame before Collect. Groups that have moved since the occluders were made
  // stop being still occluders; a moving group that stands where it stood at the last call
  // becomes one again, where it now stands. `again`: the last frame is drawn again, which
  // does not count as a frame in which a group stood still.
  void Update(const std::vector<Group>& groups, bool again = false);
  // The panels that may show, in no particular order. `out` is reused from frame to frame.
  void Collect(const ViewSetup& view, const std::vector<Group>& groups, std::vector<Hit>& out);

  std::size_t OccluderPlaneCount() const { return made_.still.Count(); }
  // The parts of panels that Collect found to be all that can show of them: seen only through
  // openings, a panel shows only within the sight lines through them, widened by a pixel.
  const std::vector<Clip>& Clips() const { return clips_; }

 private:
  void BuildOccluders(const std::vector<Group>& groups);
  // The panels of group `g` that may show, from its tree.
  void CollectFromTree(std::size_t g, const ViewSetup& view, const Group& group,
                       const PlaneOcclusion& shadow, std::vector<Hit>& out);
  // Drops the still groups' panels, or the parts of them found, that the open box hides, but
  // for the strips of them that sight lines grazing its open side can reach.
  void DropBehindOpenBox(const std::vector<Group>& groups, std::vector<Hit>& out);

  // The still groups' occluders, and which groups were moving and where the others stood
  // when they were made.
  struct Occluders {
    StillPlanes still;
    FacePanelIndex faces;
    CellGrid grid;
    std::vector<bool> mobile;
    std::vector<std::array<double, 3>> at;
  };
  // Whether `made` was made with the groups moving and standing as they are now.
  bool Fit(const Occluders& made) const;
  // The groups that have started to move since `made` was made, and those that have come to
  // rest; false when one of the others that were still then does not stand where it stood.
  bool ChangesSince(const Occluders& made, std::vector<bool>& started,
                    std::vector<bool>& resting) const;

  // Made when built, and again when a group starts to move or comes to rest.
  std::vector<PanelTree> trees_;
  std::vector<std::array<double, 3>> builtPositions_;  // where each still group stands
  std::vector<std::array<double, 3>> lastPositions_;   // each group's at the last Update
  std::vector<bool> mobile_;
  Occluders made_;  // the ones in use
  Occluders kept_;  // the ones in use before, to be taken up again when they fit
  // Kept from frame to frame.
  PortalWalk walk_;
  CellPanels cellPanels_;
  PanelClipper clipper_;
  OcclusionMap occlusion_;
  CornerOcclusion corners_;
  // This frame's.
  MovingPlanes moving_;
  PixelBounds movingPicture_;  // of the moving groups' bounds
  EyeCell eyeCell_;
  bool eyeCellOn_ = false;
  OpenBox openBox_;
  std::vector<std::pair<Hit, Clip>> grazing_;  // what the open box hides, but for its strips
  FrameScratch scratch_;
  std::vector<Clip> clips_;
};
