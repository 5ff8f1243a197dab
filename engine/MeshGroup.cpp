/*
 * Appends wall and floor panels to a group's list and shifts the group's position.
 */
#include "engine/MeshGroup.h"

namespace {
// One counter for all groups, incremented before use, so the first panel added gets 1.
std::uint64_t nextSequence = 0;
}  // namespace

std::int32_t MeshGroup::AddWallPanel(std::int32_t textureId, float x1, float z1, float x2, float z2,
                             float height, float baseAltitude, float tileU, float tileV,
                             bool, std::int32_t) {
  panels_.push_back({PanelRecord::Kind::Wall, textureId, x1, z1, x2, z2, height, baseAltitude,
                     tileU, tileV, ++nextSequence});
  // The size after the append is the panel's number counted from 1: the first panel returns 1 and
  // sits at index 0.
  return static_cast<std::int32_t>(panels_.size());
}

std::int32_t MeshGroup::AddFloorPanel(std::int32_t textureId, float x1, float z1, float x2, float z2,
                              float altitude, float tileU, float tileV, bool, std::int32_t) {
  panels_.push_back(
      {PanelRecord::Kind::Floor, textureId, x1, z1, x2, z2, 0.0f, altitude, tileU, tileV,
       ++nextSequence});
  return static_cast<std::int32_t>(panels_.size());
}

void MeshGroup::MoveBy(float dx, float dy, float dz) {
  position_.X += dx;
  position_.Y += dy;
  position_.Z += dz;
}
