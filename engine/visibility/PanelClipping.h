#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/visibility/Box3.h"
#include "engine/visibility/PolygonCone.h"
#include "engine/visibility/PanelHit.h"
#include "engine/visibility/Rect2.h"
#include "engine/visibility/ViewMath.h"

// A convex part of a panel, in the two coordinates of the plane across `axis` that holds it.
struct PanelPart {
  static constexpr int kMostPoints = 16;
  int axis = 0;
  double coord = 0;
  int count = 0;
  std::array<std::array<double, 2>, kMostPoints> points{};
  double panelArea = 0;  // of the whole panel
};

// Cuts panels seen only through openings to the cone of sight lines through them, widened by
// a pixel, so that the hidden rest costs the rasteriser nothing.
class PanelClipper {
 public:
  // The cones' bounding planes kept so far no longer hold: the walk's marks started again.
  void Reset() { edges_.clear(); }
  // The part of the face part `part` of the plane across `axis` at `coord` within the cone
  // (number `index` of `coneCount` in this frame's walk, marked `stamp`): false when there is
  // none.
  bool Clip(const PolygonCone& cone, int index, std::size_t coneCount, std::uint32_t stamp,
            int axis, double coord, const Rect2& part, const ViewSetup& view, PanelPart& out);

 private:
  // Per cone of this frame, its bounding planes through the eye, widened by a pixel.
  struct ConeEdges {
    std::uint32_t stamp = 0;
    int count = 0;
    std::array<PolygonCone::Point, PolygonCone::kMostPoints> normals{};
  };
  std::vector<ConeEdges> edges_;
};

// How far a plane through the eye with normal `n` must tilt along the view's forward axis to
// move its line on the screen by `pixels`: n . (f + a side + b upward) moves by n . side per
// unit of a, which is a pixel in pixelX.
double PixelTilt(const std::array<double, 3>& n, const ViewSetup& view, double pixels);
// Cuts `part` to the side of the plane through `eye` with n . (P - eye) >= 0 (one step of
// Sutherland-Hodgman): its corner count after, or -1, leaving it as it was, where the cut would
// give it more corners than a part holds.
int CutPart(PanelPart& part, const std::array<double, 3>& n, const std::array<double, 3>& eye);

// Cuts `part` to the view's pyramid of sight lines, its sides moved out by a pixel and a half
// past the outermost pixel centres: what lies behind the eye or off the screen goes, and a
// part left in front of the near plane's corners no longer reaches it where it is off the
// screen. Its corner count after.
int CutToView(PanelPart& part, const ViewSetup& view);

// The whole of a flat box (a panel's) as a part: its rectangle, in the plane across the axis
// along which the box is flat.
PanelPart WholePart(const Box3& flat);
// The flat box that bounds a part: its corners' rectangle, in the part's plane.
Box3 PartBounds(const PanelPart& part);
// The area of a part, in square units of its plane.
double PartArea(const PanelPart& part);
// Drawn whole, a panel joins its neighbours in ranges and stacks; cut, it is drawn on its own.
// Only a cut that leaves out more of the panel than this share of it is worth that.
constexpr double kWorthClipping = 0.6;

// Grows `into` to the convex hull of both parts (of one panel), or to their bounding
// rectangle where the hull has more corners than a part holds: either holds all of both.
void MergeParts(PanelPart& into, const PanelPart& add);
// Drops the corners that lie on the line through their neighbours but for rounding (the
// cells' parts joined, cut along one plane each): the rasteriser draws a part as a fan of
// triangles, and each corner more is one more edge across the picture that both triangles
// beside it walk. Its corner count after.
int DropStraightCorners(PanelPart& part);
// Whether the part comes within a hair of the near plane, or crosses it.
bool ReachesNearPlane(const PanelPart& part, const ViewSetup& view);
// Parts that hold no pixel centre drop their hits; parts of most of a panel become all of it,
// and so do parts that reach the near plane: the clipper cuts a panel there along a line that,
// with the eye just off a slab and looking level, runs along a row of pixel centres, and which
// side of it a centre falls on is rounding in the clipper's arithmetic, worked from the corners
// it is given. Drawn whole, the panel is cut there as in the picture with nothing left out; a
// part of it, with other corners, could keep or lose that row.
void SettleParts(const ViewSetup& view, std::vector<PanelPart>& parts,
                 std::vector<PanelHit>& hits);
