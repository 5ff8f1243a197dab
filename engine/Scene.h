#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/MeshGroup.h"

class Engine;

// Creates the mesh groups and renders them as the camera sees them.
class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  MeshGroup& CreateMeshGroup(const std::string& name);
  // Vertical field of view in degrees and the far distance of the view.
  void SetViewRange(float fieldOfView, float farDistance);
  void RenderAll(bool unused);

  const std::vector<std::unique_ptr<MeshGroup>>& Groups() const { return groups_; }
  float FieldOfView() const { return fieldOfView_; }
  float FarDistance() const { return farDistance_; }

 private:
  Engine& engine_;
  std::vector<std::unique_ptr<MeshGroup>> groups_;
  float fieldOfView_ = 90.0f;
  float farDistance_ = 10000.0f;
};
