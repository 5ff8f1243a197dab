/*
 * Builds a storey as panels handed straight to their groups: floor slab, ceiling, facade ring,
 * then core walls. Heights all derive from the storey index, while the section supplies the
 * footprint and tilings. Setback roofs cover the ledges where the facade narrows.
 */
#include "building/Storeys.h"

#include "building/MeshGroups.h"
#include "building/Textures.h"

namespace {
// Must equal the same-named values in PlanLayout.cpp, or the slabs would no longer meet the
// facade.
constexpr float kFront = -93.75f;
constexpr float kBack = 93.75f;
}  // namespace

void AddStorey(const PanelTarget& target, const StoreySection& s, std::int16_t n) {
  const std::int32_t floor = FloorAltitude(n);
  const float floorY = static_cast<float>(floor);
  AddSlab(target, TextureName::Granite, s.halfWidth, s.slabBackEdge, floorY, s.slabTilings);
  // Half a unit below the next floor: storey 2 has its floor at 75, its ceiling at 99.5, and
  // storey 3 starts at 100.
  AddSlab(target, TextureName::Marble3, s.halfWidth, s.slabBackEdge, CeilingAltitude(n),
          s.slabTilings);

  // The facade ring, anticlockwise seen from above, starting along the front.
  const float w = s.halfWidth;
  const std::string_view ext = GroupName::External;
  const std::string_view tex = TextureName::MainWindows;
  const float u = s.facadeRepeats;
  AddPanel(target, WallPanel{ext, tex, -w, kFront, w, kFront, kStoreyHeight, floorY, u, 1});
  AddPanel(target, WallPanel{ext, tex, w, kFront, w, kBack, kStoreyHeight, floorY, u, 1});
  AddPanel(target, WallPanel{ext, tex, w, kBack, -w, kBack, kStoreyHeight, floorY, u, 1});
  AddPanel(target, WallPanel{ext, tex, -w, kBack, -w, kFront, kStoreyHeight, floorY, u, 1});

  AddCoreWalls(target, TextureName::Wall1, s.coreBackEdge, floor);
}

void AddSetbackRoof(const PanelTarget& target, float outer, float inner,
                    std::int16_t nextFirstStorey) {
  // With outer 150, inner 115 and storey 40, both strips lie at 1025.
  const float altitude = static_cast<float>(FloorAltitude(nextFirstStorey));
  const std::string_view ext = GroupName::External;
  const std::string_view tex = TextureName::Brick;
  AddPanel(target, FloorPanel{ext, tex, -outer, kFront, -inner, kBack, altitude, 10, 10});
  // The mirror image of the -X strip, so here x1 lies beyond x2.
  AddPanel(target, FloorPanel{ext, tex, outer, kFront, inner, kBack, altitude, 10, 10});
}
