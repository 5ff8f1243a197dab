#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/visibility/CellGrid.h"
#include "engine/visibility/PolygonCone.h"
#include "engine/visibility/FrameScratch.h"
#include "engine/visibility/OccluderPlanes.h"
#include "engine/visibility/Rect2.h"
#include "engine/visibility/ViewMath.h"

// What the cells tell of a box: nothing (the walk is off, or the box spans too many cells),
// that no sight line reaches it, or that one may.
enum class CellVerdict { Unknown, Hidden, Seen };

// Portal culling over the cell grid, once a frame. A sight line from the eye runs through a
// chain of cells, passing from one to the next through the uncovered part of the face between
// them (a portal), until it meets a panel on a face. Walking the cells outwards from the eye's
// own, each keeps the cone of the sight lines that can reach it: the cone it came through, cut
// down to each opening it passes, and the first cut to the view frustum. A panel on a face
// that no reached cell's cone meets is hidden.
class PortalWalk {
 public:
  // After the grid is built: every cell unreached, and the openings of its faces unknown.
  void Reset(const CellGrid& grid);
  // False when the eye lies outside the planes, or on a wall's; on a floor's, it starts from
  // the cells on both sides.
  bool Trace(const ViewSetup& view, const CellGrid& grid, const StillPlanes& still,
             FrameScratch& scratch);
  // Whether the frame's marks started again from 1 in the last Trace: every mark kept
  // elsewhere against Stamp() must then be cleared.
  bool Restarted() const { return restarted_; }
  bool On() const { return on_; }
  std::uint32_t Stamp() const { return stamp_; }
  // This frame's cells, as walked, and the cone of sight lines that reaches each.
  const std::vector<CellAt>& Visited() const { return visited_; }
  int ConeOf(std::size_t cell) const { return cellCone_[cell]; }
  const PolygonCone& Cone(int index) const { return cones_[std::size_t(index)]; }
  std::size_t ConeCount() const { return cones_.size(); }
  // Whether any sight line reaches the box, from the cells it lies in.
  CellVerdict See(const Box3& box, const ViewSetup& view, bool onePanel,
                  const CellGrid& grid) const;

 private:
  struct Step;
  // Hands the cell the sight lines of `cone`: its first, or merged with what it has. Sight
  // lines between pixel centres are dropped: every cell they lead on to sees only fewer.
  void ReachCell(const CellGrid& grid, const CellAt& c, const PolygonCone& cone,
                 const ViewSetup& view);
  // The cells of layer `l` from those it has been handed.
  void WalkLayer(const Step& step, int l);
  // Orders the layer's cells handed so far by their steps from the eye's column.
  void SowByStep(int l, long ex, long ez);
  // Across X and Z, to the neighbouring cells of the layer.
  void StepAlongLayer(const Step& step, const CellAt& at, const Box3& cell, long ex, long ez,
                      const PolygonCone& cone);
  // Across Y, into the cells of the next layer that each opening lies over.
  void StepToLayer(const Step& step, const CellAt& at, const Box3& cell,
                   const PolygonCone& cone);
  // The next layer's cells under the opening `open` of the plane across Y at `y`.
  void ReachCellsOver(const Step& step, int m, double y, const Rect2& open,
                      const PolygonCone& through);
  // The openings of the cell's face (`faceIndex`: 2 * axis + (0 low, 1 high)), which lies in
  // the plane across `axis` at `coord`: the whole face where the near plane may cut it open.
  std::pair<const Rect2*, std::size_t> FaceOpenings(const Step& step, const CellAt& at, int axis,
                                                    double coord, const Rect2& face, int faceIndex);
  // Calls `into` with each opening of the face and the part of `cone` through it.
  template <typename Into>
  void ThroughFace(const Step& step, const CellAt& at, int axis, double coord, const Rect2& face,
                   int faceIndex, const PolygonCone& cone, Into&& into);

  std::vector<std::uint32_t> cellStamp_;  // the frame that reached each cell
  std::vector<int> cellCone_;             // and its cone in cones_
  // Per cell and face, its openings in openingStore_ as {first, count}; first -1: not yet
  // looked up, -2: no plane holds it.
  std::vector<std::pair<int, int>> faceOpenings_;
  std::vector<Rect2> openingStore_;
  std::uint32_t stamp_ = 0;
  bool restarted_ = false;
  bool on_ = false;
  std::vector<PolygonCone> cones_;
  std::vector<std::vector<CellAt>> seeds_;    // per layer, cells reached and not yet walked
  std::vector<std::vector<CellAt>> buckets_;  // a layer's cells by steps
  std::vector<CellAt> visited_;               // this frame's cells, as walked
};
