#pragma once
#include <string_view>

class MeshGroup;
class Scene;
class TextureFactory;

namespace GroupName {
inline constexpr std::string_view Mesh = "Mesh";
inline constexpr std::string_view External = "External";
inline constexpr std::string_view Room = "Room";
inline constexpr std::string_view Shafts = "Shafts";
inline constexpr std::string_view Elevator1 = "Elevator1";
}  // namespace GroupName

// The five mesh groups, kept under their names.
struct MeshGroups {
  MeshGroup* Mesh = nullptr;
  MeshGroup* External = nullptr;
  MeshGroup* Room = nullptr;
  MeshGroup* Shafts = nullptr;
  MeshGroup* Elevator1 = nullptr;  // the car

  // The group kept under `name`; a name that is not one of the five, or a group not yet
  // created, is a RuntimeError.
  MeshGroup& Named(std::string_view name) const;
};

MeshGroups CreateMeshGroups(Scene& scene);
// Loads the ten textures of the texture table, in table order.
void LoadTextures(TextureFactory& textures);
// Starts reading the ten textures' pictures ahead, for LoadTextures to find them read.
void PrefetchTextures(TextureFactory& textures);
