#include "building/MeshGroups.h"

#include "engine/Scene.h"
#include "engine/TextureFactory.h"

MeshGroups CreateMeshGroups(Scene& scene) {
  MeshGroups groups;
  groups.Mesh = &scene.CreateMeshGroup("Mesh");
  groups.External = &scene.CreateMeshGroup("External");
  groups.Room = &scene.CreateMeshGroup("Room");
  groups.Shafts = &scene.CreateMeshGroup("Shafts");
  groups.Elevator1 = &scene.CreateMeshGroup("Elevator1");
  return groups;
}

// Placeholder until the texture table lands.
void LoadTextures(TextureFactory&) {}
