#include "app/Form1.h"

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
constexpr Integer kEscape = 1;
constexpr std::int32_t kFramesPerSecond = 60;
}  // namespace

Form1::Form1(Backend& backend, WindowSystem& windows, TickSource& ticks, Module1& module1)
    : backend_(backend), windows_(windows), module1_(module1), limiter_(ticks) {
  windows_.SetViewCloseHandler([this] { KeepRunning = BoolFalse; });
}

Form1::~Form1() {
  windows_.SetViewCloseHandler({});
  Shutdown();
}

int Form1::Load() {
  KeepRunning = BoolTrue;
  windows_.ShowPanel();
  windows_.ShowView();

  engine_ = std::make_unique<Engine>(backend_);
  scene_ = std::make_unique<Scene>(*engine_);
  camera_ = std::make_unique<Camera>(*engine_);
  textureFactory_ = std::make_unique<TextureFactory>(*engine_);

  windows_.PrintLine("Ascentor 0.3 Alpha");
  // The pictures are read while the device and its context start, which takes as long.
  engine_->SetSearchFolder(windows_.ProgramFolder());
  PrefetchTextures(*textureFactory_);
  if (engine_->SelectDevice() != BoolTrue) return 0;  // ends at once, without the shutdown
  windows_.ProcessEvents();

  StartUp();
  while (RunFrame()) {
  }
  Shutdown();
  return 0;
}

void Form1::StartUp() {
  const std::string folder = windows_.ProgramFolder();
  engine_->SetSearchFolder(folder);
  engine_->InitWindowed(windows_.ViewHandle(), BoolTrue, 0);
  engine_->SetEngineFlag(BoolTrue);
  input_ = std::make_unique<InputDevice>(*engine_);
  engine_->SetSearchFolder(folder);

  groups_ = CreateMeshGroups(*scene_);
  scene_->SetViewRange(90.0f, 10000.0f);
  LoadTextures(*textureFactory_);
  BuildTower(groups_, engine_->Globals(), StoreyIndex,
             [this](const std::string& line) { windows_.PrintLine(line); });

  camera_->SetPosition(0.0f, 10.0f, 90.0f);
  camera_->LookAt(0.0f, 10.0f, -90.0f);
  mover_ = std::make_unique<CarMover>(*groups_.Elevator1, *camera_, windows_.Panel());
}

bool Form1::RunFrame() {
  // 1. Exit test: the keyboard is polled before the flag is read.
  if (input_->IsKeyDown(kEscape) == BoolTrue) return false;
  if (KeepRunning == BoolFalse) return false;
  // 2. The car's height for the whole frame.
  CarPosition = groups_.Elevator1->GetPosition();
  Car.CurrentLocation = CarPosition.Y;
  // 3, 4.
  limiter_.LimitFrameRate(kFramesPerSecond);
  engine_->ClearFrame(BoolFalse);
  // 5. Keys.
  HandleKeys(*input_, *camera_, *engine_, Car, windows_);
  // 6. Trip start, then floor update.
  TripStart(module1_, Car);
  FloorUpdate(module1_, Car);
  // 7.
  UpdateStatusReport(Car, module1_, windows_.Panel());
  // 8. Motion stage.
  MotionSteps(module1_, Car, *mover_);
  ArrivalTest(module1_, Car);
  LevelingCreep(module1_, Car, *mover_);
  // 9, 10.
  scene_->RenderAll(BoolTrue);
  engine_->PresentFrame();
  // 11. The "Go" click and the view's close request are handled here.
  windows_.ProcessEvents();
  return true;
}

void Form1::Shutdown() {
  // Everything made from the engine goes before it.
  mover_.reset();
  input_.reset();
  textureFactory_.reset();
  camera_.reset();
  groups_ = {};
  scene_.reset();
  engine_.reset();
}
