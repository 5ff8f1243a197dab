/*
 * Lays out the ground level by sending floor, outer walls, core walls and ceiling to their groups
 * in turn. The cores rise in three stacked bands: the lowest comes from the shared AddCoreWalls,
 * the upper two from a local helper. Only the ceiling depends on the storey index; the other
 * heights are fixed.
 */
#include "building/Lobby.h"

#include "building/MeshGroups.h"
#include "building/PlanLayout.h"
#include "building/Textures.h"

namespace {
constexpr float kHalfWidth = 150.0f;
constexpr float kFront = -93.75f;
constexpr float kBack = 93.75f;
// The ceiling's openings and the cores' back walls both end here, so changing one without the
// other would leave a gap or an overlap.
constexpr float kBackEdge = 46.25f;  // slab and cores alike
constexpr float kHallHeight = 75.0f;
constexpr float kBandHeight = 25.0f;

// Above the lowest band the -X core's inner wall is closed: no door, no header.
void AddClosedCoreBand(const PanelTarget& target, float base) {
  const std::string_view shafts = GroupName::Shafts;
  const std::string_view tex = TextureName::Brick;
  const float h = kBandHeight;
  const float b = kBackEdge;
  // Two repeats over 25 units give 12.5 per repeat, matching the band from AddCoreWalls so the
  // brick courses keep their scale.
  AddPanel(target, WallPanel{shafts, tex, -32.5f, -46.25f, -12.5f, -46.25f, h, base, 1, 2});
  AddPanel(target, WallPanel{shafts, tex, -12.5f, -46.25f, -12.5f, b, h, base, 3, 2});
  AddPanel(target, WallPanel{shafts, tex, -12.5f, b, -32.5f, b, h, base, 1, 2});
  AddPanel(target, WallPanel{shafts, tex, -32.5f, b, -32.5f, -46.25f, h, base, 3, 2});
  AddPanel(target, WallPanel{shafts, tex, 32.5f, -46.25f, 12.5f, -46.25f, h, base, 1, 2});
  AddPanel(target, WallPanel{shafts, tex, 12.5f, -46.25f, 12.5f, b, h, base, 3, 2});
  AddPanel(target, WallPanel{shafts, tex, 12.5f, b, 32.5f, b, h, base, 1, 2});
  AddPanel(target, WallPanel{shafts, tex, 32.5f, b, 32.5f, -46.25f, h, base, 3, 2});
}
}  // namespace

void AddLobby(const PanelTarget& target, std::int16_t n) {
  const float w = kHalfWidth;
  // The floor runs under both cores: inside them it is the bottom of the shafts.
  AddPanel(target, FloorPanel{GroupName::Room, TextureName::Marble4, -w, kFront, w, kBack, 0,
                              50, 31});

  const std::string_view ext = GroupName::External;
  const std::string_view front = TextureName::LobbyFront;
  AddPanel(target, WallPanel{ext, front, -w, kFront, w, kFront, kHallHeight, 0, 3, 1});
  AddPanel(target, WallPanel{ext, front, w, kFront, w, kBack, kHallHeight, 0, 3, 1});
  AddPanel(target, WallPanel{ext, front, w, kBack, -w, kBack, kHallHeight, 0, 3, 1});
  AddPanel(target, WallPanel{ext, front, -w, kBack, -w, kFront, kHallHeight, 0, 3, 1});

  AddCoreWalls(target, TextureName::Brick, kBackEdge, 0);
  // These bases continue the band from 0 to 25, bringing the cores to 75, level with kHallHeight.
  AddClosedCoreBand(target, 25);
  AddClosedCoreBand(target, 50);

  // For n = 1 the altitude is 25 + 49.5 = 74.5, half a unit below the outer walls' top.
  AddSlab(target, TextureName::Marble3, w, kBackEdge, CeilingAltitude(n),
          {{30, 5}, {30, 5}, {11, 10}, {2, 10}});
}
