#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/visibility/CellGrid.h"
#include "engine/visibility/EyeCell.h"
#include "engine/visibility/FacePanels.h"
#include "engine/visibility/OccluderPlanes.h"
#include "engine/visibility/PanelClipping.h"
#include "engine/visibility/PanelGroup.h"
#include "engine/visibility/PanelHit.h"
#include "engine/visibility/PixelCoverage.h"
#include "engine/visibility/PortalWalk.h"
#include "engine/visibility/PlaneOcclusion.h"

// The still groups' panels that may show, read off the faces of the cells the portal walk
// reached: a panel on a face that the cell's cone meets is seen from there, unless the view
// volume, the pixel grid, the eye's cell or the moving groups still hide it. A panel seen from
// one cell only, through openings, is cut to what that cell's cone sees of it; seen from
// more, its part grows to hold theirs too, or, where that would add much that none of them
// sees (a floor round the corner of a wall), the panel is drawn in several parts.
class CellPanels {
 public:
  // What one frame's reading needs.
  struct Frame {
    const ViewSetup& view;
    const PortalWalk& walk;
    const CellGrid& grid;
    const FacePanelIndex& faces;
    const EyeCell* eyeCell;  // null when the frame has none
    const MovingPlanes& moving;
    const PixelBounds& movingPicture;  // the moving groups' bounds' picture, in pixels
    const PlaneOcclusion& shadow;
    PanelClipper& clipper;
  };

  // For the groups as built: no panel decided in any frame.
  void Reset(const std::vector<PanelGroup>& groups);
  // For a grid of `cells` cells: no face's panels looked up yet.
  void Resize(std::size_t cells);
  // The walk's marks started again: so do the panels'.
  void ClearMarks();
  // Appends the panels that may show to `out`, and the parts of those cut to `parts`.
  void Collect(const Frame& f, std::vector<PanelHit>& out, std::vector<PanelPart>& parts);

 private:
  // A panel on a cell's face, with the part of it on the face, which is not empty once shrunk.
  struct FacePart {
    std::int32_t group, panel;
    std::int32_t index;  // in its plane's PlanePanels
    Rect2 part;
  };
  // One face of a reached cell, as the panels on it are read.
  struct Face {
    int axis;
    double coord;
    const PlanePanels& list;
    int coneIndex;
    const PolygonCone& cone;
    const PolygonCone::Prepared& seen;
  };
  void ReadCell(const Frame& f, const CellAt& at, std::vector<PanelHit>& out,
                std::vector<PanelPart>& parts, PanelPart& clip);
  // The panels on the cell's face, in facePartStore_: looked up once, kept.
  std::pair<int, int> PartsOnFace(std::size_t cellIndex, int faceIndex, const PlanePanels& list,
                                  const Box3& cell, int axis);
  void ReadPanel(const Frame& f, const Face& face, const FacePart& on, std::vector<PanelHit>& out,
                 std::vector<PanelPart>& parts, PanelPart& clip);
  // Adds what another cell sees of the panel whose first hit is `first`: joined to one of
  // its parts, or as a part of its own.
  void AddPart(const ViewSetup& view, int first, const PanelPart& add, std::vector<PanelHit>& out,
               std::vector<PanelPart>& parts);
  // Joins again the parts of each panel read from `from` on that have come to join tightly.
  void JoinParts(const ViewSetup& view, std::size_t from, std::vector<PanelHit>& out,
                 std::vector<PanelPart>& parts);
  // The tests that hide a panel seen from some cell: false when one of them does.
  bool ShowsFromAnyCell(const Frame& f, const FacePanel& fp, PixelBounds& picture) const;

  std::vector<std::vector<std::uint32_t>> panelDone_;  // the frame that decided each panel
  std::vector<std::vector<int>> panelHit_;             // and its first hit then, or -1
  std::vector<int> nextPart_;  // this frame's, per hit: the panel's next part's hit, or -1
  std::vector<std::vector<std::uint32_t>> wholeIn_;  // the frame that drew each panel whole
  std::uint32_t settled_ = 0;
  // Per cell and face, its panels in facePartStore_ as {first, count}; first -1: not yet
  // looked up.
  std::vector<std::pair<int, int>> faceParts_;
  std::vector<FacePart> facePartStore_;
};
