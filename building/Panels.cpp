#include "building/Panels.h"

#include <string>

#include "building/MeshGroups.h"
#include "engine/EngineGlobals.h"
#include "engine/MeshGroup.h"

// Each panel call ends with the flag true and the option 0, the call's own constants; this engine
// ignores both.
void AddPanel(const PanelTarget& target, const WallPanel& p) {
  // Named throws on an unknown or uncreated group, so nothing is added in that case.
  MeshGroup& group = target.groups.Named(p.group);
  const std::int32_t id = target.globals.TextureIdByName(std::string(p.texture));
  group.AddWallPanel(id, p.x1, p.z1, p.x2, p.z2, p.height, p.baseAltitude, p.tileU, p.tileV,
                     true, 0);
}

void AddPanel(const PanelTarget& target, const FloorPanel& p) {
  MeshGroup& group = target.groups.Named(p.group);
  const std::int32_t id = target.globals.TextureIdByName(std::string(p.texture));
  group.AddFloorPanel(id, p.x1, p.z1, p.x2, p.z2, p.altitude, p.tileU, p.tileV, true, 0);
}
