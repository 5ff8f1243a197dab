#pragma once
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "engine/PanelRecord.h"
#include "engine/Vector3.h"
#include "engine/visibility/CellGrid.h"
#include "engine/visibility/FacePanels.h"
#include "engine/visibility/OccluderPlanes.h"
#include "engine/visibility/PanelClipping.h"
#include "engine/visibility/PanelGroup.h"
#include "engine/visibility/ViewMath.h"

// Tiny scenes for the culling's parts: a few rooms and the occluders and cells made of them.
namespace tiny {

inline PanelRecord Wall(float x1, float z1, float x2, float z2, float base, float height) {
  return {PanelRecord::Kind::Wall, 1, x1, z1, x2, z2, height, base, 1, 1};
}
inline PanelRecord Floor(float x1, float z1, float x2, float z2, float altitude) {
  return {PanelRecord::Kind::Floor, 1, x1, z1, x2, z2, 0, altitude, 1, 1};
}

// Rooms 10 x 10 x 10 in a row along X from x = 0, one more than there are doors. Each room r
// has its floor (panel 4r), ceiling (4r + 1), wall at z = 0 (4r + 2) and at z = 10 (4r + 3);
// then come the end walls at x = 0 (4n) and x = 10n (4n + 1), and between rooms k and k + 1 a
// wall whose door spans doors[k] in z from the floor up to 8: the panel below the door's z
// (4n + 2 + 3k), above it (4n + 3 + 3k) and over the door (4n + 4 + 3k).
struct Rooms {
  static int FloorOf(int room) { return 4 * room; }
  static int CeilingOf(int room) { return 4 * room + 1; }
  static int SouthOf(int room) { return 4 * room + 2; }
  static int NorthOf(int room) { return 4 * room + 3; }
  int West() const { return 4 * rooms; }
  int East() const { return 4 * rooms + 1; }
  int DoorWall(int door, int part) const { return 4 * rooms + 2 + 3 * door + part; }

  int rooms = 0;
  std::vector<PanelRecord> panels;
};

inline Rooms RoomsInARow(const std::vector<std::pair<float, float>>& doors) {
  Rooms r;
  r.rooms = int(doors.size()) + 1;
  for (int k = 0; k < r.rooms; ++k) {
    const float x0 = 10.0f * float(k), x1 = x0 + 10;
    r.panels.push_back(Floor(x0, 0, x1, 10, 0));
    r.panels.push_back(Floor(x0, 0, x1, 10, 10));
    r.panels.push_back(Wall(x0, 0, x1, 0, 0, 10));
    r.panels.push_back(Wall(x0, 10, x1, 10, 0, 10));
  }
  r.panels.push_back(Wall(0, 0, 0, 10, 0, 10));
  r.panels.push_back(Wall(10.0f * float(r.rooms), 0, 10.0f * float(r.rooms), 10, 0, 10));
  for (std::size_t k = 0; k < doors.size(); ++k) {
    const float x = 10.0f * float(k + 1);
    const auto [z0, z1] = doors[k];
    r.panels.push_back(Wall(x, 0, x, z0, 0, 10));
    r.panels.push_back(Wall(x, z1, x, 10, 0, 10));
    r.panels.push_back(Wall(x, z0, x, z1, 8, 2));
  }
  return r;
}

// One still group's panels, and the occluder planes, the panels by plane and the cells made of
// them as the culling makes them; `moving`: the group is the moving one instead.
struct Scene {
  explicit Scene(std::vector<PanelRecord> p, bool moving = false) : panels(std::move(p)) {
    groups = {{&panels, {0, 0, 0}}};
    const std::vector<std::array<double, 3>> at = {{0, 0, 0}};
    still.Build(groups, at, {moving});
    faces.Build(groups, at, {moving}, still);
    grid.Build(still, faces);
    movingPlanes.Build(groups, {moving});
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  std::vector<PanelRecord> panels;
  std::vector<PanelGroup> groups;
  StillPlanes still;
  FacePanelIndex faces;
  CellGrid grid;
  MovingPlanes movingPlanes;
};

// From `eye` along `forward`: 90 degrees each way, 200 x 200 pixels, near plane at 1. A pixel
// at depth d is d / 100 wide.
inline ViewSetup View(const Vector3& eye, const Vector3& forward, const Vector3& up = {0, 1, 0}) {
  return MakeViewSetup(eye, forward, up, 90, 1.0, 1.0, 1000, 200, 200);
}

// The bounds of a part in its plane's two coordinates: {u0, u1, v0, v1}.
inline std::array<double, 4> BoundsOf(const PanelPart& part) {
  std::array<double, 4> b = {1e9, -1e9, 1e9, -1e9};
  for (int i = 0; i < part.count; ++i) {
    b[0] = std::min(b[0], part.points[std::size_t(i)][0]);
    b[1] = std::max(b[1], part.points[std::size_t(i)][0]);
    b[2] = std::min(b[2], part.points[std::size_t(i)][1]);
    b[3] = std::max(b[3], part.points[std::size_t(i)][1]);
  }
  return b;
}

}  // namespace tiny
