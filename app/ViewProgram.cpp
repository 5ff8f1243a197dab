#include "app/ViewProgram.h"

#include "app/KeyControls.h"
#include "app/WindowSystem.h"
#include "building/BuildTower.h"
#include "elevator/ElevatorSteps.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/InputDevice.h"
#include "engine/Scene.h"
#include "engine/TextureFactory.h"
#include "panel/PanelControls.h"
#include "panel/StatusReport.h"

namespace {
constexpr std::int16_t kEscape = 1;
constexpr std::int32_t kFramesPerSecond = 60;
}  // namespace

ViewProgram::ViewProgram(Backend& backend, WindowSystem& windows, TickSource& ticks,
                         SharedElevatorState& elevatorState)
    : backend_(backend), windows_(windows), elevatorState_(elevatorState), limiter_(ticks) {
  windows_.SetViewCloseHandler([this] { KeepRunning = false; });
}

ViewProgram::~ViewProgram() {
  windows_.SetViewCloseHandler({});
  Shutdown();
}

int ViewProgram::Run() {
  KeepRunning = true;
  windows_.ShowPanel();
  windows_.ShowView();

  engine_ = std::make_unique<Engine>(backend_);
  scene_ = std::make_unique<Scene>(*engine_);
  camera_ = std::make_unique<Camera>(*engine_);
  textureFactory_ = std::make_unique<TextureFactory>(*engine_);

  // The title says 0.3 while the panel's caption says 0.4: both as the program has always shown
  // them.
  windows_.PrintLine("Ascentor 0.3 Alpha");
  // The pictures are read while the device and its context start, which takes as long.
  engine_->SetSearchFolders(windows_.TextureFolders());
  PrefetchTextures(*textureFactory_);
  if (!engine_->SelectDevice()) return 0;  // ends at once, without the shutdown
  windows_.ProcessEvents();

  StartUp();
  while (RunFrame()) {
  }
  Shutdown();
  return 0;
}

void ViewProgram::StartUp() {
  const std::vector<std::string> folders = windows_.TextureFolders();
  engine_->SetSearchFolders(folders);
  // The windowed flag, the options and the engine flag are the start-up's own calls; this engine
  // always draws into the window and reads none of them.
  engine_->InitWindowed(windows_.ViewHandle(), true, 0);
  engine_->SetEngineFlag(true);
  input_ = std::make_unique<InputDevice>(*engine_);
  engine_->SetSearchFolders(folders);

  groups_ = CreateMeshGroups(*scene_);
  scene_->SetViewRange(90.0f, 10000.0f);
  LoadTextures(*textureFactory_);
  BuildTower(groups_, engine_->Globals(), StoreyIndex,
             [this](const std::string& line) { windows_.PrintLine(line); });

  camera_->SetPosition(0.0f, 10.0f, 90.0f);
  camera_->LookAt(0.0f, 10.0f, -90.0f);
  mover_ = std::make_unique<CarMover>(*groups_.Elevator1, *camera_, windows_.Panel());
}

// One frame, its steps always in this order.
bool ViewProgram::RunFrame() {
  if (observers_.Any()) observers_.Begin(backend_.Keyboard());
  // Exit test: the keyboard is polled before the flag is read.
  if (input_->IsKeyDown(kEscape)) return false;
  if (!KeepRunning) return false;
  // The car's height for the whole frame.
  CarPosition = groups_.Elevator1->GetPosition();
  Car.CurrentLocation = CarPosition.Y;
  // Pacing, then a new frame.
  limiter_.LimitFrameRate(kFramesPerSecond);
  engine_->ClearFrame(false);  // the flag is the call's own; this engine ignores it
  // Keys.
  HandleKeys(*input_, *camera_, *engine_, Car, windows_, screenshot_);
  // Trip start, then floor update.
  TripStart(elevatorState_, Car);
  FloorUpdate(elevatorState_, Car);
  // The status report shows the values the car is about to move with.
  statusReport_ = UpdateStatusReport(Car, elevatorState_, windows_.Panel());
  // Motion stage.
  MotionSteps(elevatorState_, Car, *mover_);
  ArrivalTest(elevatorState_, Car);
  LevelingCreep(elevatorState_, Car, *mover_);
  // Draw and show.
  scene_->RenderAll(true);  // likewise ignored
  engine_->PresentFrame();
  if (observers_.Any())
    observers_.End(statusReport_, groups_.Elevator1->GetPosition().Y, camera_->GetPosition());
  // The "Go" click and the view's close request are handled here.
  windows_.ProcessEvents();
  return true;
}

void ViewProgram::Shutdown() {
  // Everything made from the engine goes before it.
  mover_.reset();
  input_.reset();
  textureFactory_.reset();
  camera_.reset();
  groups_ = {};
  scene_.reset();
  engine_.reset();
}
