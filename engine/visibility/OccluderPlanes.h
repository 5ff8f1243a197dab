#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "engine/visibility/Box3.h"
#include "engine/visibility/OccluderPlane.h"
#include "engine/visibility/PanelGroup.h"

// The planes of the groups that stay where they are, one per (axis, coordinate) that holds a
// panel, sorted by coordinate along each axis. Made once, and again when a group starts to
// move.
struct StillPlanes {
  std::array<std::vector<OccluderPlane>, 3> byAxis;

  // The panels of the groups not `moving`, each where it stood when built (`builtAt`).
  void Build(const std::vector<PanelGroup>& groups,
             const std::vector<std::array<double, 3>>& builtAt, const std::vector<bool>& moving);
  // Takes out the panels of the groups `removing`, each where it stood when added (`from`),
  // and adds those of the groups `adding`, each where it stands (`to`): the planes that Build
  // would make of the groups then still, but only those that the panels lie in made again.
  void Change(const std::vector<PanelGroup>& groups,
              const std::vector<std::array<double, 3>>& from, const std::vector<bool>& removing,
              const std::vector<std::array<double, 3>>& to, const std::vector<bool>& adding);
  // The plane across `axis` at `coord`, or null.
  const OccluderPlane* At(int axis, double coord) const {
    const auto& planes = byAxis[std::size_t(axis)];
    const auto it = std::lower_bound(planes.begin(), planes.end(), coord, ByCoord);
    return it != planes.end() && it->Coord() == coord ? &*it : nullptr;
  }
  std::size_t Count() const { return byAxis[0].size() + byAxis[1].size() + byAxis[2].size(); }
};

// The moving groups' planes (the car's), made afresh each frame where they then stand.
struct MovingPlanes {
  std::vector<OccluderPlane> planes;
  Box3 box;  // the bounds of their panels

  // The panels of the groups `moving`, where they stand now.
  void Build(const std::vector<PanelGroup>& groups, const std::vector<bool>& moving);
};
