#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "building/MeshGroups.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/TextureFactory.h"
#include "engine/frame/FrameDraw.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/visibility/PanelGroup.h"
#include "tests/support/tower/TowerPoses.h"

// The real tower, built by the building code, on the headless engine with a view of
// `width` x `height` pixels: every frame is built as the OpenGL device builds it (still ones
// too), and none is drawn.
class HeadlessTowerView {
 public:
  HeadlessTowerView(int width, int height);
  HeadlessTowerView(const HeadlessTowerView&) = delete;
  HeadlessTowerView& operator=(const HeadlessTowerView&) = delete;

  void SetPose(const TowerPose& pose);
  // One frame as the loop makes it: clear, render all, present; its draw data.
  const FrameDraw& Frame();

  HeadlessBackend& Device() { return backend_; }
  const MeshGroups& Groups() const { return groups_; }
  // The scene's groups where they stand now, as the sight lines take them.
  std::vector<PanelGroup> PanelGroups() const;
  // The id of the loaded texture `name`.
  std::int32_t Texture(const std::string& name) { return engine_.Textures().Find(name); }

 private:
  HeadlessBackend backend_;
  Engine engine_;
  Scene scene_;
  Camera camera_;
  TextureFactory textures_;
  MeshGroups groups_;
};
