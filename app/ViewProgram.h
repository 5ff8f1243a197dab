#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/FrameObserver.h"
#include "app/ScreenshotReports.h"
#include "building/MeshGroups.h"
#include "elevator/CarState.h"
#include "elevator/SharedElevatorState.h"
#include "engine/Vector3.h"
#include "pacing/FrameLimiter.h"

class Backend;
class Camera;
class CarMover;
class Engine;
class InputDevice;
class Scene;
class TextureFactory;
class TickSource;
class WindowSystem;

// The 3D view's program: it owns every engine object, the mesh groups, KeepRunning and the
// elevator fields, runs the start-up, the frame loop and the shutdown.
class ViewProgram {
 public:
  ViewProgram(Backend& backend, WindowSystem& windows, TickSource& ticks,
              SharedElevatorState& elevatorState);
  ~ViewProgram();
  ViewProgram(const ViewProgram&) = delete;
  ViewProgram& operator=(const ViewProgram&) = delete;

  // Runs the program, as the 3D view's load event does: start-up, the frame loop, the shutdown.
  // Returns the program's exit status.
  int Run();

  bool KeepRunning = false;
  CarState Car;                  // ElevatorEnable, ElevatorDirection, CurrentLocation
  Vector3 CarPosition;           // the car group's whole position, read every frame
  std::int16_t StoreyIndex = 0;  // the storey index of the build

  // For observers between frames (the headless runner, tests). Null before start-up.
  Engine* GetEngine() { return engine_.get(); }
  Scene* GetScene() { return scene_.get(); }
  Camera* GetCamera() { return camera_.get(); }
  const MeshGroups& Groups() const { return groups_; }
  // The status report the last frame wrote.
  const std::string& StatusReport() const { return statusReport_; }
  // Called at fixed points of every frame (see FrameObserver); added before Run().
  void AddObserver(FrameObserver& observer) { observers_.Add(observer); }

 private:
  void StartUp();
  // One pass of the frame loop; false when the loop is left at the exit test.
  bool RunFrame();
  void Shutdown();

  Backend& backend_;
  WindowSystem& windows_;
  SharedElevatorState& elevatorState_;
  FrameLimiter limiter_;

  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Camera> camera_;
  std::unique_ptr<TextureFactory> textureFactory_;
  std::unique_ptr<InputDevice> input_;
  std::unique_ptr<CarMover> mover_;
  MeshGroups groups_;
  std::string statusReport_;
  FrameObservers observers_;
  ScreenshotReports screenshot_;
};
