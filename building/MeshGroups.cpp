/*
 * Creates the scene's mesh groups and finds them again by name, so panel code can carry a name
 * instead of a pointer.
 */
#include "building/MeshGroups.h"

#include <string>

#include "engine/RuntimeError.h"
#include "engine/Scene.h"

MeshGroups CreateMeshGroups(Scene& scene) {
  MeshGroups groups;
  // Only addresses are kept here, so each group must stay alive and in place for as long as this
  // struct is used.
  groups.Mesh = &scene.CreateMeshGroup(std::string(GroupName::Mesh));
  groups.External = &scene.CreateMeshGroup(std::string(GroupName::External));
  groups.Room = &scene.CreateMeshGroup(std::string(GroupName::Room));
  groups.Shafts = &scene.CreateMeshGroup(std::string(GroupName::Shafts));
  groups.Elevator1 = &scene.CreateMeshGroup(std::string(GroupName::Elevator1));
  return groups;
}

MeshGroup& MeshGroups::Named(std::string_view name) const {
  MeshGroup* group = nullptr;
  if (name == GroupName::Mesh) group = Mesh;
  else if (name == GroupName::External) group = External;
  else if (name == GroupName::Room) group = Room;
  else if (name == GroupName::Shafts) group = Shafts;
  else if (name == GroupName::Elevator1) group = Elevator1;
  else throw RuntimeError("No mesh group is named \"" + std::string(name) + "\"");
  // A known name can still hold null, as in a default-constructed MeshGroups; throwing here keeps
  // the dereference below valid.
  if (group == nullptr)
    throw RuntimeError("The mesh group \"" + std::string(name) + "\" has not been created");
  return *group;
}
