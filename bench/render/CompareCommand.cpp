/*
 * Measures what culling saves and checks what it loses. Each pose is drawn twice through
 * DrawAndRead, with culling and without, and the two pictures with their depths go to
 * ComparePictures. One view serves all poses, so SetView and SetCulling must be set anew before
 * each drawing.
 */
#include "bench/render/CompareCommand.h"

#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "bench/render/BenchTiming.h"
#include "bench/render/ViewForPoses.h"
#include "tests/support/tower/PictureDifference.h"
#include "tests/support/tower/PoseFile.h"
#include "tests/support/tower/TowerView.h"

namespace {

// The median of a few frames' clear, render and present, then the picture drawn once more
// and read back.
ViewPicture DrawAndRead(TowerView& view, bool culling, double& ms) {
  view.Device().SetCulling(culling);
  std::vector<double> times;
  for (int i = 0; i < 5; ++i) {
    const double t0 = WallMs();
    view.Frame();
    times.push_back(WallMs() - t0);
  }
  // The median of five is the third smallest time, so one or two slow frames, such as the first
  // after the culling switch, do not move it.
  ms = Median(times);
  // An extra, untimed drawing: colour and depth are read before the present, since a buffer swap
  // can leave the back buffer undefined.
  view.Draw();
  ViewPicture p;
  p.rgb = view.Device().ReadPixels(p.width, p.height);
  p.depth = view.Device().ReadDepth(p.width, p.height);
  view.GetEngine().PresentFrame();
  return p;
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
    const ViewPicture full = DrawAndRead(view, false, fullMs);
    const PictureDifference d = ComparePictures(culled, full);
    // n is raised in this call, so the file names below carry the number just printed.
    std::printf("POSE %d differing=%d farther=%d cluster=%d culled_ms=%.3f full_ms=%.3f\n", ++n,
                d.differing, d.farther, d.cluster, culledMs, fullMs);
    std::fflush(stdout);
    // Where something is lost, both pictures for a look, when asked for.
    if (const char* dir = std::getenv("ASCENTOR_DIFF_DIR"); dir && d.cluster >= 3) {
      const std::string stem = std::string(dir) + "/pose" + std::to_string(n);
      // The rows are packed, so the stride is given: at a width of 697 a row has 2091 bytes, where
      // QImage would by default expect 2092.
      QImage(culled.rgb.data(), culled.width, culled.height, culled.width * 3,
             QImage::Format_RGB888)
          .save(QString::fromStdString(stem + "_culled.png"));
      QImage(full.rgb.data(), full.width, full.height, full.width * 3, QImage::Format_RGB888)
          .save(QString::fromStdString(stem + "_full.png"));
    }
  }
  return 0;
}
