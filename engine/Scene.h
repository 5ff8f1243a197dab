#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/MeshGroup.h"
#include "engine/Types.h"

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
  void SetViewRange(Single fieldOfView, Single farDistance);
  void RenderAll(Boolean unused);

  const std::vector<std::unique_ptr<MeshGroup>>& Groups() const { return groups_; }
  Single FieldOfView() const { return fieldOfView_; }
  Single FarDistance() const { return farDistance_; }

 private:
  Engine& engine_;
  std::vector<std::unique_ptr<MeshGroup>> groups_;
  Single fieldOfView_ = 90.0f;
  Single farDistance_ = 10000.0f;
};
