// The whole tower in a real window: what culling leaves out must never have shown.
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/frame/FrameDraw.h"
#include "tests/engine/SharedTowerView.h"
#include "tests/support/tower/HeadlessTowerView.h"
#include "tests/support/tower/LastFrameSightLines.h"
#include "tests/support/tower/PictureDifference.h"
#include "tests/support/tower/TowerView.h"

namespace {

constexpr int kWidth = kTowerViewWidth, kHeight = kTowerViewHeight;
constexpr int kTotalPanels = 3316;

struct Picture : ViewPicture {
  int panels = 0;
};

class TowerFixture : public SharedTowerView<TowerPose> {
 protected:
  static Picture Draw(const TowerPose& pose, bool culling) {
    view_->SetPose(pose);
    Picture p;
    static_cast<ViewPicture&>(p) = DrawAndRead(culling, &p.panels);
    return p;
  }

  // The frames that bring the car to `pose` moving or at rest, as the pose has it (LeadIn),
  // drawn culled and not read, the pose set last.
  static void Arrive(const TowerPose& pose) {
    view_->Device().SetCulling(true);
    for (const TowerPose& before : LeadIn(pose)) {
      view_->SetPose(before);
      view_->Frame();
    }
    view_->SetPose(pose);
  }

  // Culling may only leave out what never shows: nowhere may the culled picture show a surface
  // farther away than the whole tower drawn does, in a group of three or more connected pixels.
  // Colours may differ where two surfaces tie in depth, and single pixels where a sight line
  // passes between two panels' edges.
  static void ExpectCulledEqualsWhole(const TowerPose& pose, Picture& culled);
};

void TowerFixture::ExpectCulledEqualsWhole(const TowerPose& pose, Picture& culled) {
  // Drawn without culling, a frame leaves the culling as it was: whether the car counts as
  // moving or at rest follows from the culled frames alone.
  const Picture all = Draw(pose, false);
  Arrive(pose);
  culled = Draw(pose, true);
  // Every pixel's first panel, found by its sight line, is among the culled frame's hits.
  const SightLineReport sight = LastFrameSightLines(*view_);
  EXPECT_EQ(sight.missing, 0) << pose.name << ": " << DescribeMissing(sight);
  // Against the whole tower drawn with the culled frame's own triangles, depths agree to the
  // bit wherever nothing was left out that shows: no tolerance. The car arrives again, so that
  // the culling takes it as it took it for the picture.
  Arrive(pose);
  const ViewPicture same = DrawAndReadWithLeftOut();
  const PictureDifference strict = ComparePictures(culled, same, 0.0f);
  EXPECT_LT(strict.cluster, 3) << pose.name << ": " << strict.farther
                               << " pixels farther than the whole tower drawn with the same "
                                  "stacks, " << strict.differing << " of another colour";
  ASSERT_EQ(all.width, kWidth);
  ASSERT_EQ(all.height, kHeight);
  ASSERT_EQ(culled.rgb.size(), all.rgb.size());
  EXPECT_EQ(all.panels, kTotalPanels);
  const PictureDifference d = ComparePictures(culled, all);
  EXPECT_LT(d.cluster, 3) << pose.name << ": " << d.farther << " pixels farther, "
                          << d.differing << " of another colour, " << culled.panels
                          << " panels drawn";
  if (d.cluster >= 3 && std::getenv("ASCENTOR_DIFF_DIR")) {
    const std::string dir = std::getenv("ASCENTOR_DIFF_DIR");
    QImage(all.rgb.data(), kWidth, kHeight, kWidth * 3, QImage::Format_RGB888)
        .save(QString::fromStdString(dir + "/" + pose.name + "_all.png"));
    QImage(culled.rgb.data(), kWidth, kHeight, kWidth * 3, QImage::Format_RGB888)
        .save(QString::fromStdString(dir + "/" + pose.name + "_culled.png"));
  }
}

TEST_P(TowerFixture, CulledPictureEqualsTheWholeTowerDrawn) {
  const TowerPose& pose = GetParam();
  Picture culled;
  ExpectCulledEqualsWhole(pose, culled);
  if (HasFatalFailure()) return;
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
INSTANTIATE_TEST_SUITE_P(CarAtRest, TowerFixture, ::testing::ValuesIn(CarAtRestPoses()),
                         [](const auto& info) { return std::string(info.param.name); });

// Poses scattered through and round the tower from a fixed seed: eyes in storeys, slabs,
// shafts, the car and outside, looking every way, the car anywhere in its shaft.
std::vector<TowerPose> ScatteredPoses() {
  static std::vector<std::string> names;
  std::vector<TowerPose> poses;
  std::uint32_t state = 20261220u;
  auto next = [&](float lo, float hi) {  // a plain LCG: the same poses on every library
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(state >> 8) / float(1u << 24);
  };
  // Made once: the poses of every call point into them.
  if (names.empty())
    for (int i = 0; i < 40; ++i) names.push_back("scattered_" + std::to_string(i));
  for (int i = 0; i < 40; ++i) {
    // Most inside the tower's footprint, looking any way; every fourth one round it or above
    // it, looking at some point of the tower.
    const bool inside = i % 4 != 0;
    const Vector3 eye = inside ? Vector3{next(-149, 149), next(1, 3470), next(-93, 93)}
                               : Vector3{next(-400, 400), next(1, 3800), next(-400, 400)};
    const Vector3 target =
        inside ? Vector3{eye.X + next(-100, 100), eye.Y + next(-60, 60), eye.Z + next(-100, 100)}
               : Vector3{next(-100, 100), next(0, 3400), next(-90, 90)};
    poses.push_back({names[std::size_t(i)].c_str(), eye, target, next(0, 3400)});
  }
  return poses;
}

// Some of these look out at the sky only; the pictures must still agree.
class ScatteredFixture : public TowerFixture {};
TEST_P(ScatteredFixture, CulledPictureEqualsTheWholeTowerDrawn) {
  Picture culled;
  ExpectCulledEqualsWhole(GetParam(), culled);
}
INSTANTIATE_TEST_SUITE_P(Scattered, ScatteredFixture, ::testing::ValuesIn(ScatteredPoses()),
                         [](const auto& info) { return std::string(info.param.name); });

// The sight lines catch a fault: with the lobby's marble left out of the frame's hits, the
// pixels that showed it are missing, and only marble panels are named.
TEST_F(TowerFixture, ATexturesPanelsLeftOutOfTheHitsShowAsMissing) {
  Draw(BenchmarkPoses().front(), true);
  const SightLineReport whole = LastFrameSightLines(*view_);
  ASSERT_EQ(whole.missing, 0) << DescribeMissing(whole);
  const FrameDraw& frame = view_->Device().LastFrame();
  const std::int32_t marble = view_->GetEngine().Textures().Find("Marble3");
  const std::vector<PanelGroup> groups = PanelGroupsOf(view_->GetScene());
  std::vector<PanelHit> hits;
  for (const PanelHit& hit : frame.hits)
    if ((*groups[std::size_t(hit.group)].panels)[std::size_t(hit.panel)].textureId != marble)
      hits.push_back(hit);
  ASSERT_LT(hits.size(), frame.hits.size()) << "the lobby shows no marble";
  const SightLineReport planted = CheckSightLines(groups, frame.view, hits, frame.clips);
  // The marble covers a good part of the lobby's picture: the floor.
  EXPECT_GT(planted.missing, kWidth * kHeight / 20) << DescribeMissing(planted);
  for (const auto& [group, panel] : planted.missingList)
    EXPECT_EQ((*groups[std::size_t(group)].panels)[std::size_t(panel)].textureId, marble);
}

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

// The headless engine builds its frames with the same builder as the OpenGL device: from every
// pose it selects exactly the panels that the device draws, each cut or whole alike.
class HeadlessSelectionFixture : public TowerFixture {
 protected:
  static void SetUpTestSuite() {
    TowerFixture::SetUpTestSuite();
    headless_ = new HeadlessTowerView(kWidth, kHeight);
  }
  static void TearDownTestSuite() {
    delete headless_;
    headless_ = nullptr;
    TowerFixture::TearDownTestSuite();
  }

  // (group, panel, cut) of every panel found to show, in one order.
  static std::vector<std::tuple<int, int, bool>> Selected(const FrameDraw& frame) {
    std::vector<std::tuple<int, int, bool>> out;
    for (const PanelHit& hit : frame.hits) out.emplace_back(hit.group, hit.panel, hit.clip >= 0);
    std::sort(out.begin(), out.end());
    return out;
  }

  static inline HeadlessTowerView* headless_ = nullptr;
};

TEST_P(HeadlessSelectionFixture, TheHeadlessBuildSelectsExactlyTheDrawnPanels) {
  const TowerPose& pose = GetParam();
  Arrive(pose);
  view_->Frame();
  const FrameDraw& drawn = view_->Device().LastFrame();
  ASSERT_FALSE(drawn.skip);
  EXPECT_EQ(drawn.panels, view_->Device().LastFrameStats().panelsDrawn);
  const auto fromDevice = Selected(drawn);

  for (const TowerPose& before : LeadIn(pose)) {
    headless_->SetPose(before);
    headless_->Frame();
  }
  headless_->SetPose(pose);
  const FrameDraw& built = headless_->Frame();
  ASSERT_FALSE(built.skip);
  const auto fromHeadless = Selected(built);
  EXPECT_EQ(fromHeadless.size(), fromDevice.size()) << pose.name;
  EXPECT_TRUE(fromHeadless == fromDevice) << pose.name;
  EXPECT_EQ(built.rangeVertices, drawn.rangeVertices) << pose.name;
  EXPECT_EQ(built.sets.size(), drawn.sets.size()) << pose.name;
}

std::vector<TowerPose> EquivalencePoses() {
  std::vector<TowerPose> poses = BenchmarkPoses();
  for (const auto& more : {AwkwardPoses(), ScatteredPoses(), CarAtRestPoses()})
    poses.insert(poses.end(), more.begin(), more.end());
  return poses;
}
INSTANTIATE_TEST_SUITE_P(Equivalence, HeadlessSelectionFixture,
                         ::testing::ValuesIn(EquivalencePoses()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
