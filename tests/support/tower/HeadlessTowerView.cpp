/*
 * Builds the whole tower in the constructor, after which a caller sets a pose, asks for a frame
 * and reads the groups. The pose must come before the frame it is meant for.
 */
#include "tests/support/tower/HeadlessTowerView.h"

#include <cstdint>
#include <string>

#include "building/BuildTower.h"
#include "engine/MeshGroup.h"

HeadlessTowerView::HeadlessTowerView(int width, int height)
    : engine_(backend_), scene_(engine_), camera_(engine_), textures_(engine_) {
  groups_ = CreateMeshGroups(scene_);
  scene_.SetViewRange(90.0f, 10000.0f);
  LoadTextures(textures_);
  std::int16_t storey = 0;
  BuildTower(groups_, engine_.Globals(), storey, [](const std::string&) {});
  backend_.SetViewSize(width, height);
  backend_.Frames().SetSkipUnchanged(false);
}

void HeadlessTowerView::SetPose(const TowerPose& pose) {
  PlacePose(camera_, *groups_.Elevator1, pose);
}

const FrameDraw& HeadlessTowerView::Frame() {
  engine_.ClearFrame(false);
  scene_.RenderAll(true);
  engine_.PresentFrame();
  return backend_.LastFrame();
}

std::vector<PanelGroup> HeadlessTowerView::PanelGroups() const {
  std::vector<PanelGroup> groups;
  for (const auto& group : scene_.Groups()) {
    const Vector3 at = group->GetPosition();
    // The panels are pointed to, not copied, so the result must not outlive the scene's groups;
    // the position is a copy and goes stale once a group moves.
    groups.push_back({&group->Panels(), {at.X, at.Y, at.Z}});
  }
  return groups;
}
