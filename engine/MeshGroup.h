/*
 * Holds a group's panels together with one position, so that moving the group leaves the panel
 * records as they are.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/PanelRecord.h"
#include <cstdint>
#include "engine/Vector3.h"

// A named group of textured panels that moves as a whole.
class MeshGroup {
 public:
  explicit MeshGroup(std::string name) : name_(std::move(name)) {}

  // The last two parameters are ignored. The result is the panel's index in Panels() plus one.
  std::int32_t AddWallPanel(std::int32_t textureId, float x1, float z1, float x2, float z2, float height,
                    float baseAltitude, float tileU, float tileV, bool flag, std::int32_t reserved);
  std::int32_t AddFloorPanel(std::int32_t textureId, float x1, float z1, float x2, float z2, float altitude,
                     float tileU, float tileV, bool flag, std::int32_t reserved);

  Vector3 GetPosition() const { return position_; }
  void MoveBy(float dx, float dy, float dz);

  const std::string& Name() const { return name_; }
  // Adding a panel may reallocate the vector, so don't keep references to its records across an
  // Add call.
  const std::vector<PanelRecord>& Panels() const { return panels_; }

 private:
  std::string name_;
  Vector3 position_;
  std::vector<PanelRecord> panels_;
};
