#include "bench/render/FramesCommand.h"

#include <cstdio>

#include "bench/render/FillQuad.h"
#include "bench/render/ViewForPoses.h"
#include "tests/support/tower/TowerView.h"

// Outside any namespace and never inlined, so that a counter finds them by these names.
__attribute__((noinline)) void CountedFillFrame(TowerView& view) {
  Engine& engine = view.GetEngine();
  engine.ClearFrame(false);
  RenderFillQuad(view.Device(), engine.Textures(), engine.Textures().Find("Marble3"), 8.0f);
  engine.PresentFrame();
}

__attribute__((noinline)) void CountedPoseFrame(TowerView& view) { view.Frame(); }

// Called between the counted frames, outside them, for the counter to close a count at.
__attribute__((noinline)) void EndOfCountedFrame() { asm volatile(""); }

int FramesCommand(const std::string& posesPath, const std::string& folder, int width,
                  int height) {
  std::vector<ViewPose> poses;
  const auto built = ViewForPoses(posesPath, folder, width, height, poses);
  if (!built) return 1;
  TowerView& view = *built;
  if (!poses.empty()) {
    view.SetView(poses[0].eye, poses[0].yaw, poses[0].pitch, poses[0].carY);
    view.Frame();
  }
  Engine& engine = view.GetEngine();
  engine.ClearFrame(false);
  RenderFillQuad(view.Device(), engine.Textures(), engine.Textures().Find("Marble3"), 8.0f);
  engine.PresentFrame();
  CountedFillFrame(view);
  EndOfCountedFrame();
  for (const ViewPose& pose : poses) {
    view.SetView(pose.eye, pose.yaw, pose.pitch, pose.carY);
    CountedPoseFrame(view);
    EndOfCountedFrame();
  }
  std::printf("FRAMES %zu\n", poses.size());
  return 0;
}
