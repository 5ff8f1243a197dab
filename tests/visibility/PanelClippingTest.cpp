// A panel cut to what its cells see is drawn whole where the part reaches the near plane, so
// that the clipper cuts it there from the panel's own corners, as in the picture with nothing
// left out.
#include <gtest/gtest.h>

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
  SettleParts(view, {part}, hits);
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

}  // namespace
