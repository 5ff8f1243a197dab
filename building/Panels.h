#pragma once
#include <string_view>

#include "engine/Types.h"

struct MeshGroups;
class EngineGlobals;

// One vertical rectangle standing on a base line parallel to X or Z.
struct WallPanel {
  std::string_view group;
  std::string_view texture;
  Single x1, z1;  // first end of the base line
  Single x2, z2;  // second end
  Single height;
  Single baseAltitude;  // Y of the lower edge
  Single tileU;         // repeats along the base line
  Single tileV;         // repeats up the height
};

// One horizontal rectangle with sides parallel to X and Z.
struct FloorPanel {
  std::string_view group;
  std::string_view texture;
  Single x1, z1;  // first corner
  Single x2, z2;  // opposite corner
  Single altitude;
  Single tileU;  // repeats along X
  Single tileV;  // repeats along Z
};

// Where generated panels go: the groups, and the engine that turns texture names into ids.
struct PanelTarget {
  const MeshGroups& groups;
  const EngineGlobals& globals;
};

// Hands one panel to its group at once; the texture id is looked up for this panel alone.
void AddPanel(const PanelTarget& target, const WallPanel& panel);
void AddPanel(const PanelTarget& target, const FloorPanel& panel);

// Storey n's floor altitude, 25n+25, kept as an integer until it becomes a coordinate so that
// no rounding creeps in between storeys.
inline Long FloorAltitude(Integer n) { return 25 * Long{n} + 25; }
inline Single CeilingAltitude(Integer n) { return static_cast<Single>(25 * Long{n} + 49.5); }
inline Single DoorHeaderBase(Long floorAltitude) {
  return static_cast<Single>(floorAltitude + 19.5);
}
