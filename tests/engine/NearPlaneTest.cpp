// A panel drawn cut to what its cells see must meet the near plane where the whole panel does:
// with the eye just above or below a storey's slab, near the slab's edge, the near plane cuts
// the slab (or the ceiling under it) along a line that, looking level, runs along a row of
// pixel centres. The culled picture is held to the whole tower's by depth, and both to sight
// lines cast through the pixel centres.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/MeshGroup.h"
#include "tests/engine/SharedTowerView.h"
#include "tests/engine/TowerRayCast.h"
#include "tests/support/tower/LastFrameSightLines.h"
#include "tests/support/tower/PictureDifference.h"
#include "tests/support/tower/TowerView.h"

namespace {

constexpr int kWidth = kTowerViewWidth, kHeight = kTowerViewHeight;

// A place beside a slab's edge: the slab of `storey` (at 25 storey + 25), the eye's X and Z,
// and the way it looks; `car`: the car has moved to that storey and stands there, at rest.
struct Place {
  const char* name;
  int storey;
  float x, z, yaw;
  bool car = false;
};
// Near the facade of sections A, B, C and E, and near the slab's back edge in sections B and C
// (where the +Z band begins), looking across the edge or along it. At the -X shaft's door, whose
// sill is the slab's edge at x -12.5 and where the car at rest has its floor 0.1 above the slab:
// from the landing into the car, and from inside the car out (below the slab, the eye is in the
// shaft under the car's floor).
constexpr Place kPlaces[] = {
    {"facade_a", 20, 147.0f, 20.0f, 1.5707964f},   {"facade_b", 60, -111.561f, 49.974f, -0.9455f},
    {"facade_c", 100, -87.905f, -85.537f, -2.9751f}, {"facade_e", 136, -48.878f, 61.581f, -0.0617f},
    {"back_b", 45, -55.82f, 33.9f, 0.4075f},        {"back_c", 100, 62.751f, 9.602f, 1.2988f},
    {"car_door_in_b", 60, -11.52f, -21.37f, -1.4203f, true},
    {"car_door_out_c", 100, -13.61f, -24.18f, 1.4519f, true},
};
// The eye's height above the slab: above it, and below it, under the ceiling and in it.
constexpr float kAbove[] = {1.0f, 0.5f, -0.5f, -0.75f, -1.0f};
// Level, slightly down, slightly up.
constexpr float kPitch[] = {0.0f, 0.05f, -0.1f};

struct SlabPose {
  std::string name;
  Vector3 eye;
  float yaw, pitch;
  float carY = 0;
  bool carAtRest = false;
};

void PrintTo(const SlabPose& pose, std::ostream* os) { *os << pose.name; }

std::vector<SlabPose> SlabPoses() {
  std::vector<SlabPose> poses;
  for (const Place& place : kPlaces)
    for (const float above : kAbove)
      for (const float pitch : kPitch) {
        char height[16], look[16];
        std::snprintf(height, sizeof height, "%s%03d", above > 0 ? "above" : "below",
                      int(std::lround(std::abs(above) * 100)));
        std::snprintf(look, sizeof look, "%s", pitch == 0 ? "level" : pitch > 0 ? "down" : "up");
        poses.push_back({std::string(place.name) + "_" + height + "_" + look,
                         {place.x, float(25 * place.storey + 25) + above, place.z}, place.yaw,
                         pitch, place.car ? float(25 * place.storey + 25) : 0.0f, place.car});
      }
  return poses;
}

// How many pixels, the largest group of them, and where its first one lies.
std::string Describe(const std::vector<std::uint8_t>& mask, const ViewPicture& picture,
                     const RayDepths& cast) {
  int count = 0, first = -1;
  for (std::size_t i = 0; i < mask.size(); ++i)
    if (mask[i]) {
      ++count;
      if (first < 0) first = int(i);
    }
  std::string text = std::to_string(count) + " pixels, the largest group " +
                     std::to_string(LargestCluster(mask, picture.width, picture.height));
  if (first >= 0) {
    char at[160];
    std::snprintf(at, sizeof at, "; the first at column %d row %d: depth %.7f, cast %.7f",
                  first % picture.width, first / picture.width, picture.depth[std::size_t(first)],
                  cast.beyond[std::size_t(first)]);
    text += at;
  }
  return text;
}

// Pixels whose depth is that of neither sight line cast through them, nearer or farther: by
// more than the comparison's tolerance, or than half the step to a neighbouring pixel on the
// same panel, where a panel seen at a grazing angle changes depth fast from pixel to pixel. A
// sight line that runs along a panel seen edge-on may show a sliver of it or not.
std::vector<std::uint8_t> Mismatches(const std::vector<float>& depth, const RayDepths& cast,
                                     int width, int height) {
  std::vector<std::uint8_t> out(depth.size(), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
      if (cast.edgeOn[i]) continue;
      const float shown = 1.0f - depth[i];
      float step = 0;
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        const std::size_t j = std::size_t(ny) * std::size_t(width) + std::size_t(nx);
        if (cast.panel[j] == cast.panel[i] && cast.panel[i] >= 0)
          step = std::max(step, std::abs(cast.beyond[j] - cast.beyond[i]));
      }
      const auto same = [&](float castDepth, float slack) {
        const float met = 1.0f - castDepth;
        return std::abs(shown - met) <= std::max(1e-3f * std::max(shown, met), slack);
      };
      const bool tie = cast.withTies[i] < cast.beyond[i] &&
                       shown >= (1.0f - cast.tieDepth) * (1.0f - 1e-3f);
      out[i] = !tie && !same(cast.beyond[i], step / 2);
    }
  return out;
}

class NearPlane : public SharedTowerView<SlabPose> {
 protected:
  static ViewPicture Draw(bool culling) { return DrawAndRead(culling); }
};

TEST_P(NearPlane, CutPanelsMeetTheNearPlaneWhereTheWholePanelsDo) {
  const SlabPose& pose = GetParam();
  // The car brought to the place as it has it (LeadIn), by culled frames; the whole tower's
  // frame after them leaves the culling as it was.
  const TowerPose at{pose.name.c_str(), pose.eye, {},        pose.carY,
                     true,              pose.yaw, pose.pitch, pose.carAtRest};
  view_->Device().SetCulling(true);
  for (const TowerPose& before : LeadIn(at)) {
    view_->SetPose(before);
    view_->Frame();
  }
  view_->SetPose(at);
  const ViewPicture full = Draw(false);
  const ViewPicture culled = Draw(true);
  // Every pixel's first panel past the near plane, found by its sight line, among the hits.
  const SightLineReport sight = LastFrameSightLines(*view_);
  EXPECT_EQ(sight.missing, 0) << DescribeMissing(sight);
  ASSERT_EQ(full.width, kWidth);
  ASSERT_EQ(full.height, kHeight);

  const PictureDifference farther = ComparePictures(culled, full);
  EXPECT_LT(farther.cluster, 3) << farther.farther << " pixels farther than the whole tower's";
  // And no row of the cut panel in front of what the whole tower shows there.
  const PictureDifference nearer = ComparePictures(full, culled);
  EXPECT_LT(nearer.cluster, 3) << nearer.farther << " pixels nearer than the whole tower's";

  std::vector<RayGroup> groups;
  for (const auto& group : view_->GetScene().Groups()) {
    const Vector3 at = group->GetPosition();
    groups.push_back({&group->Panels(), {at.X, at.Y, at.Z}});
  }
  const RayDepths cast = RayCastDepths(groups, view_->Device().LastView());
  // Both pictures show what the sight lines meet, but for single pixels where one grazes a
  // panel's edge; where one meets a panel right at the near plane, either may be kept.
  const std::vector<std::uint8_t> fullOff = Mismatches(full.depth, cast, kWidth, kHeight);
  EXPECT_LT(LargestCluster(fullOff, kWidth, kHeight), 3)
      << "the whole tower drawn against the sight lines: " << Describe(fullOff, full, cast);
  const std::vector<std::uint8_t> culledOff = Mismatches(culled.depth, cast, kWidth, kHeight);
  EXPECT_LT(LargestCluster(culledOff, kWidth, kHeight), 3)
      << "the culled picture against the sight lines: " << Describe(culledOff, culled, cast);
}

INSTANTIATE_TEST_SUITE_P(SlabEdges, NearPlane, ::testing::ValuesIn(SlabPoses()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
