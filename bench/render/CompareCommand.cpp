#include "bench/render/CompareCommand.h"

#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "bench/render/BenchTiming.h"
#include "bench/render/ViewForPoses.h"
#include "tests/support/tower/LastFrameSightLines.h"
#include "tests/support/tower/PictureDifference.h"
#include "tests/support/tower/PoseFile.h"
#include "tests/support/tower/TowerView.h"

namespace {

// The picture drawn once more, as the device is set, and read back.
ViewPicture DrawAndRead(TowerView& view) {
  view.Draw();
  ViewPicture p;
  p.rgb = view.Device().ReadPixels(p.width, p.height);
  p.depth = view.Device().ReadDepth(p.width, p.height);
  view.GetEngine().PresentFrame();
  return p;
}

// The median of a few frames' clear, render and present, then the picture read back.
ViewPicture DrawAndRead(TowerView& view, bool culling, double& ms) {
  view.Device().SetCulling(culling);
  std::vector<double> times;
  for (int i = 0; i < 5; ++i) {
    const double t0 = WallMs();
    view.Frame();
    times.push_back(WallMs() - t0);
  }
  ms = Median(times);
  return DrawAndRead(view);
}

}  // namespace

int CompareCommand(const std::string& posesPath, const std::string& folder, int width,
                   int height) {
  std::vector<ViewPose> poses;
  const auto built = ViewForPoses(posesPath, folder, width, height, poses);
  if (!built) return 1;
  TowerView& view = *built;
  int n = 0;
  for (const ViewPose& pose : poses) {
    view.SetView(pose.eye, pose.yaw, pose.pitch, pose.carY);
    double culledMs = 0, fullMs = 0;
    const ViewPicture culled = DrawAndRead(view, true, culledMs);
    // What the culled frame found, against the sight lines through every pixel centre.
    const SightLineReport sight = LastFrameSightLines(view);
    const ViewPicture full = DrawAndRead(view, false, fullMs);
    // Colours against the whole tower drawn with the culled frame's own joined stacks and cut
    // panels, so that only ties between surfaces differ, not the joined quads' depth rounding.
    view.Device().SetCulling(true);
    view.Device().SetDrawLeftOut(true);
    const ViewPicture same = DrawAndRead(view);
    view.Device().SetDrawLeftOut(false);
    const PictureDifference d = ComparePictures(culled, same);
    std::printf("POSE %d missing=%d missing_panels=%d edge=%d differing=%d culled_ms=%.3f "
                "full_ms=%.3f\n",
                ++n, sight.missing, sight.missingPanels, sight.edge, d.differing, culledMs,
                fullMs);
    std::fflush(stdout);
    // Where something is lost, both pictures for a look, when asked for.
    if (const char* dir = std::getenv("ASCENTOR_DIFF_DIR"); dir && sight.missing > 0) {
      const std::string stem = std::string(dir) + "/pose" + std::to_string(n);
      QImage(culled.rgb.data(), culled.width, culled.height, culled.width * 3,
             QImage::Format_RGB888)
          .save(QString::fromStdString(stem + "_culled.png"));
      QImage(full.rgb.data(), full.width, full.height, full.width * 3, QImage::Format_RGB888)
          .save(QString::fromStdString(stem + "_full.png"));
    }
  }
  return 0;
}
