// The culling on the whole tower, built as start-up builds it, with no window: at every pose the
// first panel met by the sight line through each pixel centre must be among the panels found to
// show, and within the part of it kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "building/BuildTower.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/MeshGroup.h"
#include "engine/Scene.h"
#include "engine/TextureFactory.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/visibility/Visibility.h"
#include "tests/support/sight_lines/SightLines.h"
#include "tests/support/tower/TowerPoses.h"

namespace {

constexpr int kWidth = 696, kHeight = 528;  // the benchmark's view

// The tower on the headless engine, its culling, and a camera to pose.
class HeadlessTower {
 public:
  HeadlessTower() : engine_(backend_), scene_(engine_), camera_(engine_), textures_(engine_) {
    groups_ = CreateMeshGroups(scene_);
    scene_.SetViewRange(90, 10000);
    LoadTextures(textures_);
    std::int16_t storey = 0;
    BuildTower(groups_, engine_.Globals(), storey, [](const std::string&) {});
    Place();
    visibility_.Build(vis_);
  }

  // The frame at `pose`: its view, and the panels found to show.
  ViewSetup Frame(const TowerPose& pose) {
    groups_.Elevator1->MoveBy(0, pose.carY - groups_.Elevator1->GetPosition().Y, 0);
    Place();
    camera_.SetPosition(pose.eye.X, pose.eye.Y, pose.eye.Z);
    if (pose.turned) {
      camera_.LookAt(pose.eye.X, pose.eye.Y, pose.eye.Z - 1.0f);
      camera_.Turn(pose.yaw);
      camera_.Tilt(pose.pitch);
    } else {
      camera_.LookAt(pose.target.X, pose.target.Y, pose.target.Z);
    }
    const ViewSetup view =
        MakeViewSetup(camera_.GetPosition(), camera_.Forward(), camera_.Up(),
                      scene_.FieldOfView(), double(kWidth) / kHeight, 1.0, scene_.FarDistance(),
                      kWidth, kHeight);
    visibility_.Update(vis_);
    visibility_.Collect(view, vis_, hits_);
    return view;
  }

  const std::vector<Visibility::Group>& Groups() const { return vis_; }
  const std::vector<Visibility::Hit>& Hits() const { return hits_; }
  const std::vector<Visibility::Clip>& Clips() const { return visibility_.Clips(); }
  std::int32_t Texture(const std::string& name) { return engine_.Textures().Find(name); }

 private:
  void Place() {
    vis_.clear();
    for (const auto& group : scene_.Groups()) {
      const Vector3 p = group->GetPosition();
      vis_.push_back({&group->Panels(), {p.X, p.Y, p.Z}});
    }
  }

  HeadlessBackend backend_;
  Engine engine_;
  Scene scene_;
  Camera camera_;
  TextureFactory textures_;
  MeshGroups groups_;
  std::vector<Visibility::Group> vis_;
  Visibility visibility_;
  std::vector<Visibility::Hit> hits_;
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
  const ViewSetup view = tower.Frame(GetParam());
  const SightLineReport r = CheckSightLines(tower.Groups(), view, tower.Hits(), tower.Clips());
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
  const ViewSetup view = tower.Frame(pose);
  const std::int32_t texture = tower.Texture(GetParam().texture);
  ASSERT_GT(texture, 0);
  std::vector<Visibility::Hit> hits;
  int dropped = 0;
  for (const Visibility::Hit& hit : tower.Hits()) {
    const PanelRecord& panel = (*tower.Groups()[std::size_t(hit.group)].panels)[std::size_t(hit.panel)];
    if (panel.textureId == texture)
      ++dropped;
    else
      hits.push_back(hit);
  }
  ASSERT_GT(dropped, 0) << "the pose shows no panel of " << GetParam().texture;
  const SightLineReport r = CheckSightLines(tower.Groups(), view, hits, tower.Clips());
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
