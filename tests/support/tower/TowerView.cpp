/*
 * Puts the tower in a real window for tests and draws single frames of it on demand. The
 * constructor shows the window and ties the engine, scene, camera and textures together, but
 * leaves device selection to Start. Build then fills the mesh groups, which the pose calls need
 * because they move the car group along with the camera. Frame and Draw render whatever pose was
 * set last.
 */
#include "tests/support/tower/TowerView.h"

#include <QGuiApplication>
#include <chrono>
#include <thread>

#include "building/BuildTower.h"
#include "engine/MeshGroup.h"
#include "engine/RuntimeError.h"
#include "engine/gl/GlSurfaceFormat.h"

void ShowAndWaitExposed(QWindow& window) {
  window.show();
  // Exposure arrives as an event, so the queue is pumped between sleeps; 400 rounds of 5 ms give
  // up after about two seconds.
  for (int i = 0; i < 400 && !window.isExposed(); ++i) {
    QGuiApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!window.isExposed()) throw RuntimeError("the window was never shown");
  QGuiApplication::processEvents();
}

TowerView::TowerView(int width, int height) : window_(std::make_unique<QWindow>()) {
  window_->setSurfaceType(QSurface::RasterGLSurface);
  window_->setFormat(ViewSurfaceFormat());
  window_->resize(width, height);
  window_->create();
  ShowAndWaitExposed(*window_);
  engine_ = std::make_unique<Engine>(backend_);
  scene_ = std::make_unique<Scene>(*engine_);
  camera_ = std::make_unique<Camera>(*engine_);
  textures_ = std::make_unique<TextureFactory>(*engine_);
}

TowerView::~TowerView() {
  // What was made from the engine goes before it; the window and the backend, being members,
  // outlive this body.
  textures_.reset();
  camera_.reset();
  scene_.reset();
  engine_.reset();
}

void TowerView::Start(const std::string& folder) {
  if (!folder.empty()) {
    engine_->SetSearchFolder(folder);
    PrefetchTextures(*textures_);
  }
  engine_->SelectDevice();
  engine_->InitWindowed(window_.get(), true, 0);
  // Every frame is drawn, still camera or not: the frames are what is timed and compared.
  backend_.SetSkipUnchanged(false);
}

void TowerView::Build(const std::string& folder) {
  engine_->SetSearchFolder(folder);
  groups_ = CreateMeshGroups(*scene_);
  scene_->SetViewRange(90.0f, 10000.0f);
  LoadTextures(*textures_);
  std::int16_t storey = 0;
  BuildTower(groups_, engine_->Globals(), storey, [](const std::string&) {});
}

void TowerView::SetPose(const TowerPose& pose) { PlacePose(*camera_, *groups_.Elevator1, pose); }

void TowerView::SetView(const Vector3& eye, float yaw, float pitch, float carY) {
  PlaceView(*camera_, *groups_.Elevator1, eye, yaw, pitch, carY);
}

void TowerView::Frame() {
  engine_->ClearFrame(false);
  scene_->RenderAll(true);
  engine_->PresentFrame();
}

void TowerView::Draw() {
  engine_->ClearFrame(false);
  scene_->RenderAll(true);
}
