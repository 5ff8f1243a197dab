#include "building/HoistwayRoofCar.h"

#include "building/MeshGroups.h"
#include "building/Textures.h"

void AddHoistwayRoofCar(const PanelTarget& target) {
  const std::string_view shafts = GroupName::Shafts;
  const std::string_view car = GroupName::Elevator1;
  const std::string_view brick = TextureName::Brick;

  // One panel each from 1 to 3476, both drawn from the inner wall outwards; the top stands
  // 1 above the roof.
  AddPanel(target, WallPanel{shafts, brick, -12.5f, -30.85f, -32.5f, -30.85f, 3475, 1, 2, 1});
  AddPanel(target, WallPanel{shafts, brick, 12.5f, -30.85f, 32.5f, -30.85f, 3475, 1, 2, 1});
  // Over section E's footprint at 25 * 137 + 50; it caps the shafts too.
  AddPanel(target, FloorPanel{shafts, brick, -50, -93.75f, 50, 93.75f, 3475, 10, 10});

  // The car at rest in the lobby: its open side lies in the plane of the door opening.
  AddPanel(target, FloorPanel{car, TextureName::Wood2, -28, -30, -12.5f, -16, 0.1f, 1, 1});
  AddPanel(target, FloorPanel{car, TextureName::Elev1, -28, -30, -12.5f, -16, 19.5f, 2, 2});
  AddPanel(target, WallPanel{car, TextureName::Wood1, -28, -30, -12.5f, -30, 19.5f, 0.1f, 2, 2});
  AddPanel(target, WallPanel{car, TextureName::Wood1, -28, -16, -12.5f, -16, 19.5f, 0.1f, 2, 2});
  AddPanel(target, WallPanel{car, TextureName::Wood1, -28, -16, -28, -30, 19.5f, 0.1f, 2, 2});
}
