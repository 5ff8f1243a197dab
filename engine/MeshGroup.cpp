#include "engine/MeshGroup.h"

namespace {
std::uint64_t nextSequence = 0;
}  // namespace

Long MeshGroup::AddWallPanel(Long textureId, Single x1, Single z1, Single x2, Single z2,
                             Single height, Single baseAltitude, Single tileU, Single tileV,
                             Boolean, Long) {
  panels_.push_back({PanelRecord::Kind::Wall, textureId, x1, z1, x2, z2, height, baseAltitude,
                     tileU, tileV, ++nextSequence});
  return static_cast<Long>(panels_.size());
}

Long MeshGroup::AddFloorPanel(Long textureId, Single x1, Single z1, Single x2, Single z2,
                              Single altitude, Single tileU, Single tileV, Boolean, Long) {
  panels_.push_back(
      {PanelRecord::Kind::Floor, textureId, x1, z1, x2, z2, 0.0f, altitude, tileU, tileV,
       ++nextSequence});
  return static_cast<Long>(panels_.size());
}

void MeshGroup::MoveBy(Single dx, Single dy, Single dz) {
  position_.X += dx;
  position_.Y += dy;
  position_.Z += dz;
}
