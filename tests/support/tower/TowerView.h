#pragma once
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "building/MeshGroups.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/TextureFactory.h"
#include "engine/gl/GlBackend.h"
#include "tests/support/tower/TowerPoses.h"

// The real tower, built by the building code, in a real window drawn by the OpenGL device.
// A QGuiApplication must exist.
class TowerView {
 public:
  TowerView(int width, int height);
  ~TowerView();

  // Device selection and the window's context, as the program starts them; with `folder`,
  // the ten textures' pictures are read from it meanwhile, as the program does.
  void Start(const std::string& folder = {});
  // Groups, view range, the ten textures from `folder`, and the whole tower.
  void Build(const std::string& folder);
  void SetPose(const TowerPose& pose);
  // The eye at `eye`, turned by `yaw` from looking along -Z (positive to the right) and then
  // tilted by `pitch` (positive looking down), radians; the car group at height `carY`.
  void SetView(const Vector3& eye, float yaw, float pitch, float carY);
  // One frame as the loop draws it: clear, render all, present.
  void Frame();
  // Clear and render only: the picture stays in the back buffer, to be read.
  void Draw();

  GlBackend& Device() { return backend_; }
  Engine& GetEngine() { return *engine_; }
  QWindow& Window() { return *window_; }
  const MeshGroups& Groups() const { return groups_; }
  const Scene& GetScene() const { return *scene_; }

 private:
  GlBackend backend_;
  std::unique_ptr<QWindow> window_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Camera> camera_;
  std::unique_ptr<TextureFactory> textures_;
  MeshGroups groups_;
};

// Shows `window` and waits until the window system has mapped it.
void ShowAndWaitExposed(QWindow& window);
