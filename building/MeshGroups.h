#pragma once

class MeshGroup;
class Scene;
class TextureFactory;

// The five mesh groups, kept under their names.
struct MeshGroups {
  MeshGroup* Mesh = nullptr;
  MeshGroup* External = nullptr;
  MeshGroup* Room = nullptr;
  MeshGroup* Shafts = nullptr;
  MeshGroup* Elevator1 = nullptr;  // the car
};

MeshGroups CreateMeshGroups(Scene& scene);
void LoadTextures(TextureFactory& textures);
