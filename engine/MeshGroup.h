#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/PanelRecord.h"
#include "engine/Types.h"
#include "engine/Vector3.h"

// A named group of textured panels that moves as a whole.
class MeshGroup {
 public:
  explicit MeshGroup(std::string name) : name_(std::move(name)) {}

  Long AddWallPanel(Long textureId, Single x1, Single z1, Single x2, Single z2, Single height,
                    Single baseAltitude, Single tileU, Single tileV, Boolean flag, Long reserved);
  Long AddFloorPanel(Long textureId, Single x1, Single z1, Single x2, Single z2, Single altitude,
                     Single tileU, Single tileV, Boolean flag, Long reserved);

  Vector3 GetPosition() const { return position_; }
  void MoveBy(Single dx, Single dy, Single dz);

  const std::string& Name() const { return name_; }
  const std::vector<PanelRecord>& Panels() const { return panels_; }

 private:
  std::string name_;
  Vector3 position_;
  std::vector<PanelRecord> panels_;
};
