#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/PanelRecord.h"
#include "engine/visibility/DirectionCone.h"
#include "engine/visibility/PanelGeometry.h"
#include "engine/visibility/SightCone.h"
#include "engine/visibility/ViewMath.h"

// Which panels can show in a frame. Every panel is tested against the view volume, and
// against occluder planes: the axis-aligned planes in which panels lie, with the union of
// those panels as the opaque part of each plane. A box of panels that lies wholly beyond such
// a plane, seen from the eye, is hidden when the plane's opaque part covers the box's shadow
// on the plane, since every sight line to the box passes through that shadow. Floors, slabs,
// facades and walls with door openings all work this way without knowing what they are: the
// openings are simply the parts of a plane that no panel covers.
//
// Where the eye stands between planes on every side, the cells between them (layers between
// the planes across Y, cut by the planes across X and Z that hold a panel in the layer) are
// walked outwards from the eye's, each with the cone of sight lines that can reach it through
// the openings passed; the panels on a reached cell's faces that its cone meets are the ones
// that may show. That hides what the planes one at a time cannot: a room seen through two
// doors in turn, the storeys seen from a shaft only through their own door.
//
// Groups that have stayed where they were when the occluders were made give the occluder
// planes. A group that moves (the car) gives planes of its own, made afresh each frame where
// it then stands: its walls, close to the eye whenever one rides in it, hide most of the shaft.
class Visibility {
 public:
  struct Group {
    const std::vector<PanelRecord>* panels = nullptr;
    std::array<double, 3> position{};
  };
  struct Hit {
    int group;
    int panel;
    double distance;  // from the eye to the panel's bounds, for front-to-back order
    int clip = -1;    // in Clips(): the only part of the panel that can show; -1: all of it
  };
  // A convex part of a panel, in the two coordinates of the plane across `axis` that holds it.
  struct Clip {
    static constexpr int kMostPoints = 16;
    int axis = 0;
    double coord = 0;
    int count = 0;
    std::array<std::array<double, 2>, kMostPoints> points{};
    double panelArea = 0;  // of the whole panel
  };

  void Build(const std::vector<Group>& groups);
  // Groups that have moved since the occluders were made stop being occluders.
  void Update(const std::vector<Group>& groups);
  // The panels that may show, in no particular order. `out` is reused from frame to frame.
  void Collect(const ViewSetup& view, const std::vector<Group>& groups, std::vector<Hit>& out);

  std::size_t OccluderPlaneCount() const;
  // The parts of panels that Collect found to be all that can show of them: seen only through
  // openings, a panel shows only within the sight lines through them, widened by a pixel.
  const std::vector<Clip>& Clips() const { return clips_; }

 private:
  struct Box {
    std::array<double, 3> lo{}, hi{};
  };
  struct Node {
    Box box;
    std::uint8_t flatLo = 0, flatHi = 0;  // bit a: a panel lies in that face's plane
    int left = -1, right = -1;            // children, or -1 for a leaf
    int panel = -1;
    int first = 0, count = 0;             // the subtree's panels: order[first, first + count)
  };
  struct Bvh {
    std::vector<Node> nodes;  // root first
    std::vector<int> order;   // panels, each subtree's contiguous
  };
  class Plane {
   public:
    Plane(int axis, double coord) : axis_(axis), coord_(coord) {}
    void AddRect(double u0, double u1, double v0, double v1);
    void Finish();
    bool Covers(double u0, double u1, double v0, double v1) const;
    // The uncovered cells that [u0, u1] x [v0, v1] touches, joined into rectangles {u0, u1,
    // v0, v1}: whole cells, so that their sides are where the plane's panels end. False when
    // there are none, too many cells to sort out, or the area reaches past the plane.
    bool UncoveredRects(double u0, double u1, double v0, double v1,
                        std::vector<std::array<double, 4>>& out) const;
    // The uncovered parts of [u0, u1] x [v0, v1], as rectangles within it: none when it is all
    // covered. Where there are too many to sort out, some stand for a larger part than they are.
    void OpeningsIn(double u0, double u1, double v0, double v1,
                    std::vector<std::array<double, 4>>& out) const;
    int Axis() const { return axis_; }
    double Coord() const { return coord_; }

   private:
    int axis_;
    double coord_;
    std::vector<std::array<double, 4>> rects_;
    std::vector<double> us_, vs_;
    std::vector<int> uncovered_;  // prefix sums of uncovered cells, (us+1) x (vs+1)
    std::vector<char> covered_;   // per cell, us x vs
    // Scratch of UncoveredRects.
    mutable std::vector<std::array<long, 4>> cellScratch_;
    mutable std::vector<std::size_t> activeScratch_, nextScratch_;
    mutable std::vector<std::array<double, 4>> rectScratch_;
  };

  void BuildOccluders(const std::vector<Group>& groups);
  // The planes of the moving groups at their current positions, into `out`.
  void BuildMobilePlanes(const std::vector<Group>& groups, std::vector<Plane>& out);
  int BuildNode(Bvh& bvh, std::vector<int>& order, int first, int count);
  // `onePanel`: the box is a single panel's, which may be tested past openings too.
  // `stillPlanes`: the still groups' planes too, not only the moving groups'.
  bool Hidden(const Box& box, std::uint8_t flatLo, std::uint8_t flatHi, const ViewSetup& view,
              bool onePanel, bool stillPlanes) const;
  bool ShadowCovered(const Box& box, const Plane& plane, const ViewSetup& view,
                     bool onePanel) const;
  // The box shrunk by a hair on every side that is not flat.
  static Box Shrunk(const Box& box);
  static bool ByCoord(const Plane& p, double v) { return p.Coord() < v; }
  // The box's shadow on the plane across `axis` at `coord`, seen from the eye: {u0, u1, v0, v1}.
  static std::array<double, 4> Shadow(const Box& box, int axis, double coord,
                                      const std::array<double, 3>& eye);
  // Whether a rectangle of the plane across `axis` at `coord` lies beyond the near plane.
  static bool BeyondNear(const std::array<double, 4>& rect, int axis, double coord,
                         const ViewSetup& view);
  bool NearEye(int axis, double coord, const ViewSetup& view) const;
  // The box's shadow on `plane` is not covered: whether every sight line through the plane's
  // openings leaves the column above them through its walls before it reaches the box.
  bool HiddenPastOpening(const Box& box, const Plane& plane, const std::array<double, 4>& shadow,
                         const ViewSetup& view) const;
  bool HiddenPastOneOpening(const Box& box, const Plane& plane, const std::array<double, 4>& open,
                            const ViewSetup& view) const;
  const Plane* PlaneAt(int axis, double coord) const;
  // The box round the eye between the nearest occluder planes on each side, and the openings
  // in its faces; false when some side has no plane, or the openings are too many to be worth
  // the tests.
  // `movingOnly`: only a cell that the moving groups' planes close, round an eye riding in them.
  bool BuildEyeCell(const ViewSetup& view, bool movingOnly);
  // A box wholly outside the eye's cell is hidden when no sight line through the cell's
  // openings reaches it.
  bool HiddenFromEyeCell(const Box& box, bool onePanel) const;

  // The cells between the planes, and the sight lines that reach them this frame.
  enum class CellVerdict { Unknown, Hidden, Seen };
  // A layer between consecutive planes across Y, and the planes across X and Z that hold a
  // panel within it: its cuts, with the outermost planes always among them.
  struct Layer {
    std::vector<double> xs, zs;
    std::vector<int> xPlanes, zPlanes;  // the planes they are, in planes_
    std::size_t first = 0;              // its first cell
  };
  struct CellAt {
    int layer, ix, iz;
  };
  void BuildCells();
  std::size_t CellIndex(const CellAt& c) const;
  Box CellBox(const CellAt& c) const;
  // Hands the cell the sight lines of `cone`: its first, or merged with what it has. Sight
  // lines between pixel centres are dropped: every cell they lead on to sees only fewer.
  void ReachCell(const CellAt& c, const DirectionCone& cone, const ViewSetup& view);
  // False when the eye lies in no one cell: outside the planes, or on one.
  bool TraceCells(const ViewSetup& view);
  // The cells of layer `l` from those it has been handed, on from the eye's layer `le`.
  void TraceLayer(const ViewSetup& view, int l, int le);
  // Keeps the sight lines within the view's four sides.
  void ClipToView(const ViewSetup& view, DirectionCone& cone) const;
  // Whether any sight line reaches the box, from the cells it lies in.
  CellVerdict CellsSee(const Box& box, const ViewSetup& view, bool onePanel) const;
  // The still groups' panels, by the plane they lie in, for reading them off the faces of the
  // cells reached.
  struct FacePanel {
    int group, panel;
    double u0, u1, v0, v1;  // in the plane's two coordinates
    Box box;
    std::uint8_t flat;  // the bit of the plane's axis
  };
  // Sorted along one of the plane's coordinates, Y where it has one: walls stand in storeys.
  struct PlanePanels {
    int along = 0;                  // 0: u, 1: v
    std::vector<FacePanel> panels;  // by their low end along it
    double tallest = 0;             // the largest extent along it among them
    double Low(const FacePanel& p) const { return along == 0 ? p.u0 : p.v0; }
    double High(const FacePanel& p) const { return along == 0 ? p.u1 : p.v1; }
    // Those that may reach into (lo, hi) along it: starting below hi, and not so far below lo
    // that even the tallest of them would end short of it.
    std::pair<std::vector<FacePanel>::const_iterator, std::vector<FacePanel>::const_iterator>
    Along(double lo, double hi) const;
  };
  void IndexFacePanels(const std::vector<Group>& groups);
  // The still groups' panels that may show, read off the cells' faces, into `out`.
  void CollectFromCells(const ViewSetup& view, std::vector<Hit>& out);
  bool InFrustum(const Box& box, const ViewSetup& view) const;
  // False when the box's picture holds no pixel centre, so that drawing it makes no fragment.
  // `bounds`, when given: the box's picture's bounds {x0, x1, y0, y1} in pixels, the whole
  // plane where the near plane cuts it.
  static bool MayCoverAPixel(const Box& box, const ViewSetup& view,
                             std::array<double, 4>* bounds = nullptr);
  // Whether pixel bounds {x0, x1, y0, y1} hold a pixel centre, with a hair to spare.
  static bool HoldsAPixelCentre(double x0, double x1, double y0, double y1);
  // The same for the convex polygon of `corners` (in pixels, in order, either way round).
  static bool ConvexHoldsAPixelCentre(const std::array<double, 2>* corners, int count);
  // False when the picture of the cone's sight lines holds no pixel centre: nothing seen along
  // them, nor along any part of them, makes a fragment.
  static bool ConeMayCoverAPixel(const DirectionCone& cone, const ViewSetup& view);
  std::array<std::vector<PlanePanels>, 3> facePanels_;
  bool facePanelsWhole_ = false;  // every still panel lies in a plane
  std::vector<std::vector<std::uint32_t>> panelDone_;  // the frame that decided each panel
  std::vector<std::vector<int>> panelHit_;             // and its hit then, or -1
  // The part of the face part {u0, u1, v0, v1} of the plane across `axis` at `coord` within the
  // cone of `cone` (an index in cones_), widened by a pixel: false when there is none.
  bool ClipToCone(int cone, int axis, double coord, const std::array<double, 4>& part,
                  const ViewSetup& view, Clip& out);
  // Clips that hold no pixel centre drop their hits; clips of most of a panel become all of it.
  void SettleClips(const ViewSetup& view, std::vector<Hit>& out);
  std::vector<Clip> clips_;
  // Per cone of this frame, its bounding planes through the eye, widened by a pixel.
  struct ConeEdges {
    std::uint32_t stamp = 0;
    int count = 0;
    std::array<DirectionCone::Point, DirectionCone::kMostPoints> normals{};
  };
  std::vector<ConeEdges> coneEdges_;

  std::vector<Layer> layers_;
  std::vector<std::uint32_t> cellStamp_;  // the frame that reached each cell
  std::vector<int> cellCone_;             // and its cone in cones_
  // Per cell and face, its openings in openingStore_ as {first, count}; first -1: not yet
  // looked up, -2: no plane holds it.
  std::vector<std::pair<int, int>> faceOpenings_;
  std::vector<std::array<double, 4>> openingStore_;
  // Per cell and face, the panels that lie on it in facePartStore_, as {first, count}; first -1:
  // not yet looked up. Each with the part of it on the face, which is not empty once shrunk.
  struct FacePart {
    int group, panel;
    int index;                  // in its plane's PlanePanels
    std::array<double, 4> part;  // {u0, u1, v0, v1}
  };
  std::vector<std::pair<int, int>> faceParts_;
  std::vector<FacePart> facePartStore_;
  std::uint32_t stamp_ = 0;
  std::vector<DirectionCone> cones_;
  std::vector<std::vector<CellAt>> seeds_;    // per layer, cells reached and not yet walked
  std::vector<std::vector<CellAt>> buckets_;  // scratch: a layer's cells by steps
  std::vector<CellAt> visited_;               // this frame's cells, as walked
  bool cellsOn_ = false;

  std::vector<Bvh> bvhs_;
  std::vector<std::array<double, 3>> builtPositions_;
  std::vector<bool> mobile_;
  std::array<std::vector<Plane>, 3> planes_;  // per axis, by coordinate
  std::vector<Plane> mobilePlanes_;           // this frame's, of the moving groups
  Box mobileBox_;                             // and the bounds of their panels
  std::array<double, 4> mobilePicture_{};     // and of those bounds' picture, in pixels
  std::vector<int> stack_;
  // Scratch of HiddenPastOpening, BuildEyeCell and the cells' walk.
  mutable std::vector<std::array<double, 4>> openings_, doors_;
  bool eyeCell_ = false;  // this frame's cell round the eye, when there is one
  Box cell_;
  std::vector<SightCone> cellOpenings_;  // the sight lines through each
  std::vector<PanelBounds> bounds_;  // of the group being built
};
