// A panel cut to what its cells see is drawn whole where the part reaches the near plane, so
// that the clipper cuts it there from the panel's own corners, as in the picture with nothing
// left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include <vector>

#include "engine/visibility/PanelClipping.h"

namespace {

// Looking level along -Z from 0.75 below a slab at 25, at 696 x 528.
ViewSetup LevelView() {
  return MakeViewSetup({0, 24.25f, 0}, {0, 0, -1}, {0, 1, 0}, 90, 696.0 / 528.0, 1, 10000, 696,
                       528);
}

// A part of the slab (the plane across Y at 25) from Z `nearZ` to `farZ`, X from -2 to 2, of a
// panel far larger than the part.
PanelPart SlabPart(double nearZ, double farZ) {
  PanelPart part;
  part.axis = 1;
  part.coord = 25;
  part.count = 4;
  part.points[0] = {-2, nearZ};
  part.points[1] = {2, nearZ};
  part.points[2] = {2, farZ};
  part.points[3] = {-2, farZ};
  part.panelArea = 300 * 47.5;
  return part;
}

struct Reach {
  const char* name;
  double nearZ;  // the part's edge nearest the eye
  bool reaches;
};
class PartReach : public ::testing::TestWithParam<Reach> {};
TEST_P(PartReach, APartReachesTheNearPlaneWhereItsNearestCornerIsWithinAHairOfIt) {
  const ViewSetup view = LevelView();
  const PanelPart part = SlabPart(GetParam().nearZ, -40);
  EXPECT_EQ(ReachesNearPlane(part, view), GetParam().reaches);

  std::vector<PanelHit> hits = {{0, 7, 1.0, 0}};
  std::vector<PanelPart> parts = {part};
  SettleParts(view, parts, hits);
  ASSERT_EQ(hits.size(), 1u);
  // Reaching it, the part is drawn as the whole panel; beyond it, as the part.
  EXPECT_EQ(hits[0].clip, GetParam().reaches ? -1 : 0);
}
INSTANTIATE_TEST_SUITE_P(
    Slab, PartReach,
    ::testing::Values(Reach{"crossing_it", 0.5, true}, Reach{"behind_the_eye", 3, true},
                      Reach{"on_it", -1, true}, Reach{"a_hair_beyond", -1.005, true},
                      Reach{"beyond_it", -1.5, false}, Reach{"far_beyond", -10, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct Corners {
  const char* name;
  std::vector<std::array<double, 2>> points;
  std::vector<std::array<double, 2>> kept;
};
class StraightCorners : public ::testing::TestWithParam<Corners> {};
TEST_P(StraightCorners, ACornerInLineWithItsNeighboursButForRoundingIsDropped) {
  PanelPart part;
  part.axis = 1;
  part.count = int(GetParam().points.size());
  std::copy(GetParam().points.begin(), GetParam().points.end(), part.points.begin());
  EXPECT_EQ(DropStraightCorners(part), int(GetParam().kept.size()));
  const std::vector<std::array<double, 2>> kept(part.points.begin(),
                                                part.points.begin() + part.count);
  EXPECT_EQ(kept, GetParam().kept);
}
INSTANTIATE_TEST_SUITE_P(
    Table, StraightCorners,
    ::testing::Values(
        // A floor's parts from two cells joined along the cut at z 77.24: the corners at the
        // cells' edge, x 12.5 and -12.5, lie on it but for the last bits.
        Corners{"two on one edge",
                {{-54.13, 46.25}, {54.13, 46.25}, {13.17, 77.24}, {12.5, 77.24 + 1e-13},
                 {-12.5, 77.24 - 1e-13}, {-13.17, 77.24}},
                {{-54.13, 46.25}, {54.13, 46.25}, {13.17, 77.24}, {-13.17, 77.24}}},
        // The first corner too, between the last and the second.
        Corners{"the first", {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
                {{10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        // A thousandth off the line over a span of 20 is a corner of the part.
        Corners{"a real corner", {{0, 0}, {10, -0.001}, {20, 0}, {20, 10}, {0, 10}},
                {{0, 0}, {10, -0.001}, {20, 0}, {20, 10}, {0, 10}}},
        Corners{"a triangle stays", {{0, 0}, {10, 0}, {0, 10}}, {{0, 0}, {10, 0}, {0, 10}}}),
    [](const auto& info) {
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

}  // namespace
