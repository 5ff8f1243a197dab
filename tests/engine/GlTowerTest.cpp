// The whole tower in a real window: what culling leaves out must never have shown.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "bench/render/TowerView.h"
#include "tests/engine/GuiApp.h"

namespace {

constexpr int kWidth = 696, kHeight = 528;
constexpr int kTotalPanels = 3316;

struct Picture {
  std::vector<std::uint8_t> rgb;
  int width = 0, height = 0;
  int panels = 0;
};

class TowerFixture : public ::testing::TestWithParam<TowerPose> {
 protected:
  static void SetUpTestSuite() {
    if (!SharedGuiApp()) return;
    view_ = new TowerView(kWidth, kHeight);
    view_->Start();
    view_->Build(QCoreApplication::applicationDirPath().toStdString());
  }
  static void TearDownTestSuite() {
    delete view_;
    view_ = nullptr;
  }
  void SetUp() override {
    if (!view_) GTEST_SKIP() << "no display";
  }

  static Picture Draw(const TowerPose& pose, bool culling) {
    view_->SetPose(pose);
    view_->Device().SetCulling(culling);
    view_->Draw();
    Picture p;
    p.rgb = view_->Device().ReadPixels(p.width, p.height);
    p.panels = view_->Device().LastFrameStats().panelsDrawn;
    view_->GetEngine().PresentFrame();
    return p;
  }

  static TowerView* view_;
};
TowerView* TowerFixture::view_ = nullptr;

// Culling and drawing nearest first may only change pixels where two surfaces lie within the
// depth buffer's resolution of each other: a handful of pixels, never a shape.
TEST_P(TowerFixture, CulledPictureEqualsTheWholeTowerDrawn) {
  const TowerPose& pose = GetParam();
  const Picture all = Draw(pose, false);
  const Picture culled = Draw(pose, true);
  ASSERT_EQ(all.width, kWidth);
  ASSERT_EQ(all.height, kHeight);
  ASSERT_EQ(culled.rgb.size(), all.rgb.size());
  EXPECT_EQ(all.panels, kTotalPanels);
  int differing = 0, worst = 0;
  for (std::size_t i = 0; i < all.rgb.size(); i += 3) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(all.rgb[i + c]) - int(culled.rgb[i + c])));
    worst = std::max(worst, d);
    if (d > 24) ++differing;
  }
  const int allowed = kWidth * kHeight / 2000;  // 0.05 %
  EXPECT_LE(differing, allowed) << pose.name << ": worst difference " << worst << ", "
                                << culled.panels << " panels drawn";
  if (differing > allowed && std::getenv("ASCENTOR_DIFF_DIR")) {
    const std::string dir = std::getenv("ASCENTOR_DIFF_DIR");
    QImage(all.rgb.data(), kWidth, kHeight, kWidth * 3, QImage::Format_RGB888)
        .save(QString::fromStdString(dir + "/" + pose.name + "_all.png"));
    QImage(culled.rgb.data(), kWidth, kHeight, kWidth * 3, QImage::Format_RGB888)
        .save(QString::fromStdString(dir + "/" + pose.name + "_culled.png"));
  }
  // The picture is not empty sky: the tower is in every pose.
  const std::vector<std::uint8_t> sky(culled.rgb.begin(), culled.rgb.begin() + 3);
  int skyPixels = 0;
  for (std::size_t i = 0; i < culled.rgb.size(); i += 3)
    skyPixels += std::equal(sky.begin(), sky.end(), culled.rgb.begin() + long(i));
  EXPECT_LT(skyPixels, kWidth * kHeight) << pose.name;
}

INSTANTIATE_TEST_SUITE_P(Benchmark, TowerFixture, ::testing::ValuesIn(BenchmarkPoses()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Awkward, TowerFixture, ::testing::ValuesIn(AwkwardPoses()),
                         [](const auto& info) { return std::string(info.param.name); });

// Culling earns its keep where a camera sees little: inside a storey only that storey and a
// slice of the shaft, from the lobby only the lobby, in the car only the car and the storeys
// beside it.
TEST_F(TowerFixture, InsideAStoreyOnlyAFewPanelsAreDrawn) {
  for (const TowerPose& pose : BenchmarkPoses()) {
    const std::string name = pose.name;
    if (name != "lobby_start" && name != "storey70_long" && name != "car_between") continue;
    const Picture culled = Draw(pose, true);
    EXPECT_LT(culled.panels, kTotalPanels / 10) << name;
  }
}

}  // namespace
