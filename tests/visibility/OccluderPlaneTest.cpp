#include <gtest/gtest.h>

#include "engine/visibility/OccluderPlane.h"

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

}  // namespace
