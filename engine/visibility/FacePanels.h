#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/visibility/Box3.h"
#include "engine/visibility/OccluderPlanes.h"
#include "engine/visibility/PanelGroup.h"
#include "engine/visibility/Rect2.h"

// A still group's panel, filed under the occluder plane it lies in.
struct FacePanel {
  std::int32_t group, panel;
  Rect2 rect;  // in the plane's two coordinates
  Box3 box;
  std::uint8_t flat;  // the bit of the plane's axis
};

// The panels of one plane, sorted along one of its coordinates, Y where it has one: walls
// stand in storeys.
struct PlanePanels {
  int along = 0;                  // 0: u, 1: v
  std::vector<FacePanel> panels;  // by their low end along it
  double tallest = 0;             // the largest extent along it among them
  double Low(const FacePanel& p) const { return p.rect.Lo(along); }
  double High(const FacePanel& p) const { return p.rect.Hi(along); }
  // Those that may reach into (lo, hi) along it: starting below hi, and not so far below lo
  // that even the tallest of them would end short of it.
  std::pair<std::vector<FacePanel>::const_iterator, std::vector<FacePanel>::const_iterator>
  Along(double lo, double hi) const;
};

// The still groups' panels by the plane they lie in, for reading them off the faces of the
// cells that sight lines reach.
struct FacePanelIndex {
  std::array<std::vector<PlanePanels>, 3> byPlane;  // per axis, as the still planes are
  bool whole = false;  // every still panel lies in a plane

  void Build(const std::vector<PanelGroup>& groups,
             const std::vector<std::array<double, 3>>& builtAt, const std::vector<bool>& moving,
             const StillPlanes& planes);
};
