#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/PanelRecord.h"
#include "engine/gl/PanelGeometry.h"
#include "engine/gl/SightCone.h"
#include "engine/gl/ViewMath.h"

// Which panels can show in a frame. Every panel is tested against the view volume, and
// against occluder planes: the axis-aligned planes in which panels lie, with the union of
// those panels as the opaque part of each plane. A box of panels that lies wholly beyond such
// a plane, seen from the eye, is hidden when the plane's opaque part covers the box's shadow
// on the plane, since every sight line to the box passes through that shadow. Floors, slabs,
// facades and walls with door openings all work this way without knowing what they are: the
// openings are simply the parts of a plane that no panel covers.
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
  };

  void Build(const std::vector<Group>& groups);
  // Groups that have moved since the occluders were made stop being occluders.
  void Update(const std::vector<Group>& groups);
  // The panels that may show, in no particular order. `out` is reused from frame to frame.
  void Collect(const ViewSetup& view, const std::vector<Group>& groups, std::vector<Hit>& out);

  std::size_t OccluderPlaneCount() const;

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
  };

  void BuildOccluders(const std::vector<Group>& groups);
  // The planes of the moving groups at their current positions, into `out`.
  void BuildMobilePlanes(const std::vector<Group>& groups, std::vector<Plane>& out);
  int BuildNode(Bvh& bvh, std::vector<int>& order, int first, int count);
  // `onePanel`: the box is a single panel's, which may be tested past openings too.
  bool Hidden(const Box& box, std::uint8_t flatLo, std::uint8_t flatHi, const ViewSetup& view,
              bool onePanel) const;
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
  bool BuildEyeCell(const ViewSetup& view);
  // A box wholly outside the eye's cell is hidden when no sight line through the cell's
  // openings reaches it.
  bool HiddenFromEyeCell(const Box& box, bool onePanel) const;

  std::vector<Bvh> bvhs_;
  std::vector<std::array<double, 3>> builtPositions_;
  std::vector<bool> mobile_;
  std::array<std::vector<Plane>, 3> planes_;  // per axis, by coordinate
  std::vector<Plane> mobilePlanes_;           // this frame's, of the moving groups
  Box mobileBox_;                             // and the bounds of their panels
  std::vector<int> stack_;
  mutable std::vector<std::array<double, 4>> openings_, doors_;  // scratch of HiddenPastOpening
  bool eyeCell_ = false;  // this frame's cell round the eye, when there is one
  Box cell_;
  std::vector<SightCone> cellOpenings_;  // the sight lines through each
  std::vector<PanelBounds> bounds_;  // of the group being built
};
