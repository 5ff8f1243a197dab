#include <gtest/gtest.h>

#include "engine/visibility/OccluderPlane.h"
#include "engine/visibility/OccluderPlanes.h"
#include "tests/visibility/TinyRooms.h"

namespace {

// A wall 0..10 wide and 0..6 high, built of three panels round a door 4..6 wide and 0..3 high.
class OccluderPlaneTest : public ::testing::Test {
 protected:
  OccluderPlaneTest() : wall_(2, 5.0) {
    wall_.AddRect(0, 4, 0, 6);
    wall_.AddRect(6, 10, 0, 6);
    wall_.AddRect(4, 6, 3, 6);  // over the door
    wall_.Finish();
  }
  OccluderPlane wall_;
  OpeningScratch scratch_;
};

TEST_F(OccluderPlaneTest, CoversOnlyWhatItsPanelsCover) {
  EXPECT_TRUE(wall_.Covers({0.5, 3.5, 0.5, 5.5}));
  EXPECT_TRUE(wall_.Covers({1, 9, 3.5, 5}));   // across two panels, above the door
  EXPECT_FALSE(wall_.Covers({3, 7, 1, 2}));    // over the door
  EXPECT_FALSE(wall_.Covers({9, 11, 1, 2}));   // past the wall's end
  EXPECT_FALSE(OccluderPlane(0, 1).Covers({0, 1, 0, 1}));  // a plane with no panels
}

TEST_F(OccluderPlaneTest, UncoveredRectsAreTheDoorsWholeCells) {
  std::vector<Rect2> rects;
  ASSERT_TRUE(wall_.UncoveredRects({3, 7, 1, 2}, rects, scratch_));
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], (Rect2{4, 6, 0, 3}));  // the door, not the part of it asked about
  EXPECT_FALSE(wall_.UncoveredRects({1, 3, 1, 2}, rects, scratch_));  // all covered
  EXPECT_FALSE(wall_.UncoveredRects({-1, 3, 1, 2}, rects, scratch_));  // reaches past it
}

TEST_F(OccluderPlaneTest, OpeningsInAreCutToTheAreaAskedAbout) {
  std::vector<Rect2> open;
  wall_.OpeningsIn({3, 7, 1, 2}, open, scratch_);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0], (Rect2{4, 6, 1, 2}));
  wall_.OpeningsIn({1, 3, 1, 2}, open, scratch_);
  EXPECT_TRUE(open.empty());
  // Past the wall's end all is open: the strip beyond it, and the door within it.
  wall_.OpeningsIn({5, 12, 1, 2}, open, scratch_);
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0], (Rect2{10, 12, 1, 2}));
  EXPECT_EQ(open[1], (Rect2{5, 6, 1, 2}));
}

// Panels added to the planes made without them give the planes made with them, and taken out
// again, the planes made without them. Two rooms with a door between them (x = 10, z 4 to 6, up
// to 8) make seven planes; a box standing at (10, 0, 0) brings a panel that fills the door, into
// the plane at x = 10, and a floor at y 5 over x 5 to 8 and z 1 to 3, a plane of its own.
TEST(StillPlanes, PanelsAddedAndTakenOutGiveThePlanesMadeWithAndWithoutThem) {
  const tiny::Rooms rooms = tiny::RoomsInARow({{4, 6}});
  const std::vector<PanelRecord> box = {tiny::Wall(0, 4, 0, 6, 0, 8), tiny::Floor(-5, 1, -2, 3, 5)};
  const std::vector<PanelGroup> groups = {{&rooms.panels, {0, 0, 0}}, {&box, {10, 0, 0}}};
  const std::vector<std::array<double, 3>> at = {{0, 0, 0}, {10, 0, 0}};
  StillPlanes with, added;
  with.Build(groups, at, {false, false});
  added.Build(groups, at, {false, true});
  ASSERT_EQ(added.Count(), 7u);
  ASSERT_NE(added.At(0, 10), nullptr);
  EXPECT_FALSE(added.At(0, 10)->Covers({0, 8, 4, 6}));  // (y, z): the door is open
  EXPECT_EQ(added.At(1, 5), nullptr);
  added.Change(groups, at, {false, false}, at, {false, true});
  EXPECT_EQ(added.Count(), 8u);
  for (std::size_t a = 0; a < 3; ++a) {
    ASSERT_EQ(added.byAxis[a].size(), with.byAxis[a].size()) << a;
    for (std::size_t k = 0; k < with.byAxis[a].size(); ++k)
      EXPECT_EQ(added.byAxis[a][k].Coord(), with.byAxis[a][k].Coord()) << a << " " << k;
  }
  for (const StillPlanes* planes : {&with, &added}) {
    EXPECT_TRUE(planes->At(0, 10)->Covers({0, 10, 0, 10}));  // the door closed
    ASSERT_NE(planes->At(1, 5), nullptr);
    EXPECT_TRUE(planes->At(1, 5)->Covers({5, 8, 1, 3}));  // (x, z)
    EXPECT_FALSE(planes->At(1, 5)->Covers({4, 8, 1, 3}));
    EXPECT_TRUE(planes->At(0, 20)->Covers({0, 10, 0, 10}));  // the end wall, untouched
    EXPECT_FALSE(planes->At(0, 20)->Covers({0, 10, 0, 11}));
  }
  // Taken out from where it stood: the door open again, the plane at y 5 gone.
  added.Change(groups, at, {false, true}, at, {false, false});
  EXPECT_EQ(added.Count(), 7u);
  EXPECT_FALSE(added.At(0, 10)->Covers({0, 8, 4, 6}));
  EXPECT_TRUE(added.At(0, 10)->Covers({0, 10, 0, 4}));
  EXPECT_EQ(added.At(1, 5), nullptr);
}

}  // namespace
