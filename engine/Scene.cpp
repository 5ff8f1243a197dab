/*
 * Owns the mesh groups and the view settings, stays attached to the engine for its whole lifetime,
 * and passes itself, the active camera and the textures to the backend to render.
 */
#include "engine/Scene.h"

#include "engine/Engine.h"
#include "engine/RuntimeError.h"

Scene::Scene(Engine& engine) : engine_(engine) { engine_.Attach(this); }

Scene::~Scene() { engine_.Detach(this); }

MeshGroup& Scene::CreateMeshGroup(const std::string& name) {
  // Each group has its own allocation, so the returned reference stays valid when the vector
  // grows.
  groups_.push_back(std::make_unique<MeshGroup>(name));
  return *groups_.back();
}

void Scene::SetViewRange(float fieldOfView, float farDistance) {
  // The tests are negated so that NaN is refused too. Both run before either value is stored, so a
  // refused call keeps the old range.
  if (!(fieldOfView > 0.0f && fieldOfView < 180.0f) || !(farDistance > 0.0f))
    throw RuntimeError("Invalid view range: field of view " + std::to_string(fieldOfView) +
                       ", far distance " + std::to_string(farDistance));
  fieldOfView_ = fieldOfView;
  farDistance_ = farDistance;
}

void Scene::RenderAll(bool) {
  const Camera* camera = engine_.ActiveCamera();
  if (!camera) throw RuntimeError("RenderAll: no camera has been created");
  engine_.GetBackend().Render(*this, *camera, engine_.Textures());
}
