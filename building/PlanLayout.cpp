#include "building/PlanLayout.h"

#include "building/MeshGroups.h"

namespace {
constexpr float kFront = -93.75f;
constexpr float kBack = 93.75f;
constexpr float kCoreFront = -46.25f;
constexpr float kCoreOuter = 32.5f;
constexpr float kCoreInner = 12.5f;
constexpr float kDoorFrontZ = -30.0f;
constexpr float kDoorBackZ = -16.0f;
constexpr float kHeaderHeight = 5.5f;
}  // namespace

void AddSlab(const PanelTarget& target, std::string_view texture, float w, float bs,
             float altitude, const SlabTilings& t) {
  const std::string_view room = GroupName::Room;
  AddPanel(target, FloorPanel{room, texture, -w, kFront, w, kCoreFront, altitude,
                              t.minusZBand.u, t.minusZBand.v});
  AddPanel(target, FloorPanel{room, texture, -w, bs, w, kBack, altitude, t.plusZBand.u,
                              t.plusZBand.v});
  AddPanel(target, FloorPanel{room, texture, -w, kCoreFront, -kCoreOuter, bs, altitude,
                              t.wing.u, t.wing.v});
  AddPanel(target, FloorPanel{room, texture, kCoreOuter, kCoreFront, w, bs, altitude, t.wing.u,
                              t.wing.v});
  AddPanel(target, FloorPanel{room, texture, -kCoreInner, kCoreFront, kCoreInner, bs, altitude,
                              t.centreStrip.u, t.centreStrip.v});
}

void AddCoreWalls(const PanelTarget& target, std::string_view texture, float bc,
                  std::int32_t floorAltitude) {
  const std::string_view shafts = GroupName::Shafts;
  const float base = static_cast<float>(floorAltitude);
  const float h = kStoreyHeight;
  struct Line {
    float x1, z1, x2, z2, tileU;
  };
  // The -X core: -Z wall and the part of the inner wall in front of the door.
  const Line before[] = {
      {-kCoreOuter, kCoreFront, -kCoreInner, kCoreFront, 1},
      {-kCoreInner, kCoreFront, -kCoreInner, kDoorFrontZ, 1},
      {-kCoreInner, kDoorBackZ, -kCoreInner, bc, 3},
  };
  // The rest of the -X core, then the +X core, which runs the other way round and has no door.
  const Line after[] = {
      {-kCoreInner, bc, -kCoreOuter, bc, 1},
      {-kCoreOuter, bc, -kCoreOuter, kCoreFront, 3},
      {kCoreOuter, kCoreFront, kCoreInner, kCoreFront, 1},
      {kCoreInner, kCoreFront, kCoreInner, bc, 3},
      {kCoreInner, bc, kCoreOuter, bc, 1},
      {kCoreOuter, bc, kCoreOuter, kCoreFront, 3},
  };
  for (const Line& l : before)
    AddPanel(target, WallPanel{shafts, texture, l.x1, l.z1, l.x2, l.z2, h, base, l.tileU, 2});
  // The header's tiling keeps the 12.5 units per repeat of the full walls in its 5.5 height.
  AddPanel(target, WallPanel{shafts, texture, -kCoreInner, kDoorFrontZ, -kCoreInner, kDoorBackZ,
                             kHeaderHeight, DoorHeaderBase(floorAltitude), 0.8f, 0.44f});
  for (const Line& l : after)
    AddPanel(target, WallPanel{shafts, texture, l.x1, l.z1, l.x2, l.z2, h, base, l.tileU, 2});
}
