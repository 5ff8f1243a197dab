// The culling on the whole tower, built as start-up builds it, with no window: at every pose the
// first panel met by the sight line through each pixel centre must be among the panels found to
// show, and within the part of it kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/frame/FrameDraw.h"
#include "tests/support/sight_lines/SightLines.h"
#include "tests/support/tower/HeadlessTowerView.h"
#include "tests/support/tower/TowerPoses.h"

namespace {

constexpr int kWidth = 696, kHeight = 528;  // the benchmark's view

// The tower on the headless engine, each frame built with the real culling.
class HeadlessTower {
 public:
  HeadlessTower() : view_(kWidth, kHeight) {}

  // The frame at `pose`, the car moving or at rest as the pose has it: its view, the panels
  // found to show and the parts kept of them.
  const FrameDraw& Frame(const TowerPose& pose) {
    for (const TowerPose& before : LeadIn(pose)) {
      view_.SetPose(before);
      view_.Frame();
    }
    view_.SetPose(pose);
    groups_ = view_.PanelGroups();
    return view_.Frame();
  }

  // The groups where the last frame had them.
  const std::vector<PanelGroup>& Groups() const { return groups_; }
  std::int32_t Texture(const std::string& name) { return view_.Texture(name); }

 private:
  HeadlessTowerView view_;
  std::vector<PanelGroup> groups_;
};

HeadlessTower& SharedTower() {
  static HeadlessTower tower;
  return tower;
}

std::string Describe(const SightLineReport& r) {
  std::string text = std::to_string(r.missing) + " pixels of " +
                     std::to_string(r.missingPanels) + " panels missing (" +
                     std::to_string(r.edge) + " at edges):";
  for (std::size_t k = 0; k < r.missingList.size() && k < 8; ++k)
    text += " group " + std::to_string(r.missingList[k].first) + " panel " +
            std::to_string(r.missingList[k].second);
  return text;
}

class TowerSightLines : public ::testing::TestWithParam<TowerPose> {};

TEST_P(TowerSightLines, EveryPixelsFirstPanelIsFound) {
  HeadlessTower& tower = SharedTower();
  const FrameDraw& frame = tower.Frame(GetParam());
  const SightLineReport r = CheckSightLines(tower.Groups(), frame.view, frame.hits, frame.clips);
  EXPECT_EQ(r.missing, 0) << Describe(r);
  // The tower shows: not every sight line runs into the sky.
  int shown = 0;
  for (const SightLine s : r.status) shown += s == SightLine::Shown;
  EXPECT_GT(shown, 0);
}

INSTANTIATE_TEST_SUITE_P(Benchmark, TowerSightLines, ::testing::ValuesIn(BenchmarkPoses()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Awkward, TowerSightLines, ::testing::ValuesIn(AwkwardPoses()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(CarAtRest, TowerSightLines, ::testing::ValuesIn(CarAtRestPoses()),
                         [](const auto& info) { return std::string(info.param.name); });

// A fault planted on purpose: the panels of one texture dropped from the hits. Each pose's
// lost pixels must show as missing, and only panels of that texture may be named.
struct Planted {
  const char* pose;
  const char* texture;
};
class PlantedFault : public ::testing::TestWithParam<Planted> {};

TEST_P(PlantedFault, ATexturesPanelsLeftOutShowAsMissing) {
  HeadlessTower& tower = SharedTower();
  TowerPose pose{};
  for (const TowerPose& p : BenchmarkPoses())
    if (std::string(p.name) == GetParam().pose) pose = p;
  ASSERT_NE(pose.name, nullptr);
  const FrameDraw& frame = tower.Frame(pose);
  const std::int32_t texture = tower.Texture(GetParam().texture);
  ASSERT_GT(texture, 0);
  std::vector<PanelHit> hits;
  int dropped = 0;
  for (const PanelHit& hit : frame.hits) {
    const PanelRecord& panel = (*tower.Groups()[std::size_t(hit.group)].panels)[std::size_t(hit.panel)];
    if (panel.textureId == texture)
      ++dropped;
    else
      hits.push_back(hit);
  }
  ASSERT_GT(dropped, 0) << "the pose shows no panel of " << GetParam().texture;
  const SightLineReport r = CheckSightLines(tower.Groups(), frame.view, hits, frame.clips);
  EXPECT_GT(r.missing, 100) << Describe(r);
  EXPECT_GT(r.missingPanels, 0);
  EXPECT_LE(r.missingPanels, dropped);
  for (const auto& [group, panel] : r.missingList)
    EXPECT_EQ((*tower.Groups()[std::size_t(group)].panels)[std::size_t(panel)].textureId, texture);
}

void PrintTo(const Planted& p, std::ostream* os) { *os << p.pose << " " << p.texture; }

INSTANTIATE_TEST_SUITE_P(
    Tower, PlantedFault,
    ::testing::Values(Planted{"lobby_start", "Marble3"}, Planted{"storey70_long", "Wall1"},
                      Planted{"outside_whole", "MainWindows"}, Planted{"above_roof", "BrickTexture"}),
    [](const auto& info) {
      return std::string(info.param.pose) + "_" + info.param.texture;
    });

}  // namespace
