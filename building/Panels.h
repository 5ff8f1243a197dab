#pragma once
#include <cstdint>
#include <string_view>

struct MeshGroups;
class EngineGlobals;

// One vertical rectangle standing on a base line parallel to X or Z.
struct WallPanel {
  std::string_view group;
  std::string_view texture;
  float x1, z1;  // first end of the base line
  float x2, z2;  // second end
  float height;
  float baseAltitude;  // Y of the lower edge
  float tileU;         // repeats along the base line
  float tileV;         // repeats up the height
};

// One horizontal rectangle with sides parallel to X and Z.
struct FloorPanel {
  std::string_view group;
  std::string_view texture;
  float x1, z1;  // first corner
  float x2, z2;  // opposite corner
  float altitude;
  float tileU;  // repeats along X
  float tileV;  // repeats along Z
};

// Where generated panels go: the groups, and the engine that turns texture names into ids.
struct PanelTarget {
  const MeshGroups& groups;
  const EngineGlobals& globals;
};

// Hands one panel to its group at once; the texture id is looked up for this panel alone.
void AddPanel(const PanelTarget& target, const WallPanel& panel);
void AddPanel(const PanelTarget& target, const FloorPanel& panel);

// One storey's height, floor to floor.
constexpr std::int32_t kStoreyHeight = 25;

// Storey n's floor altitude, 25n+25, kept as an integer until it becomes a coordinate so that
// no rounding creeps in between storeys.
inline std::int32_t FloorAltitude(std::int16_t n) {
  return kStoreyHeight * std::int32_t{n} + kStoreyHeight;
}
inline float CeilingAltitude(std::int16_t n) {
  return static_cast<float>(kStoreyHeight * std::int32_t{n} + 49.5);
}
inline float DoorHeaderBase(std::int32_t floorAltitude) {
  return static_cast<float>(floorAltitude + 19.5);
}
