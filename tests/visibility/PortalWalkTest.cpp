/*
 * Walks from room to room through doors along a row of three rooms, and checks which rooms are
 * reached and which boxes count as seen. Each test first calls Use to build the rooms, then Trace;
 * See comes last, because it answers for the view that the latest Trace stored.
 */
#include "engine/visibility/PortalWalk.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "tests/visibility/TinyRooms.h"

namespace {

// Three rooms in a row along X, each 10 wide: the first door from z 4 to 6; from the middle
// of the first room (5 before it) the sight lines through it spread over z 2 to 8 at x = 20,
// where the second door is.
class PortalWalkFixture : public ::testing::Test {
 protected:
  void Use(std::pair<float, float> secondDoor) {
    // The assignment destroys the former scene and its grid, so Reset must follow it and take the
    // new grid.
    scene_ = std::make_unique<tiny::Scene>(tiny::RoomsInARow({{4, 6}, secondDoor}).panels);
    walk_.Reset(scene_->grid);
  }
  bool Trace(const Vector3& eye, const Vector3& forward) {
    view_ = tiny::View(eye, forward);
    return walk_.Trace(view_, scene_->grid, scene_->still, scratch_);
  }
  // The rooms walked, by their index along X.
  std::set<int> RoomsReached() const {
    std::set<int> rooms;
    for (const CellAt& c : walk_.Visited()) rooms.insert(c.ix);
    return rooms;
  }
  CellVerdict See(const Box3& box) const { return walk_.See(box, view_, false, scene_->grid); }

  std::unique_ptr<tiny::Scene> scene_;
  FrameScratch scratch_;
  PortalWalk walk_;
  ViewSetup view_;
};

TEST_F(PortalWalkFixture, TheWalkReachesARoomOnlyThroughDoorsItsSightLinesPass) {
  struct Case {
    const char* name;
    std::pair<float, float> secondDoor;
    Vector3 forward;
    std::set<int> reached;
  };
  // Against the spread of z 2 to 8, the third door shares only the strip from 2 to 2.5, and that
  // is enough to reach the last room.
  const Case cases[] = {
      {"the second door within the sight lines", {6.5f, 8}, {1, 0, 0}, {0, 1, 2}},
      {"the second door beside them", {0.5f, 1.5f}, {1, 0, 0}, {0, 1}},
      {"the second door overlapping them by a half", {0.5f, 2.5f}, {1, 0, 0}, {0, 1, 2}},
      {"looking away from the doors", {6.5f, 8}, {-1, 0, 0}, {0}},
  };
  for (const Case& c : cases) {
    Use(c.secondDoor);
    ASSERT_TRUE(Trace({5, 5, 5}, c.forward)) << c.name;
    EXPECT_TRUE(walk_.On()) << c.name;
    EXPECT_EQ(RoomsReached(), c.reached) << c.name;
  }
}

TEST_F(PortalWalkFixture, ABoxIsSeenWhereTheConeOfACellItLiesInMeetsIt) {
  Use({0.5f, 1.5f});
  ASSERT_TRUE(Trace({5, 5, 5}, {1, 0, 0}));
  struct Case {
    const char* name;
    Box3 box;
    CellVerdict verdict;
  };
  // On each side the cone widens by 0.2 per unit of x: at x = 19.5 it ends at z = 7.9, short of
  // the corner box at 9. The last box is straight ahead through the first door, yet hidden because
  // the walk never enters its room.
  const Case cases[] = {
      {"in the eye's room", {{7, 4, 4}, {8, 6, 6}}, CellVerdict::Seen},
      {"in the second room, through the door", {{15, 4, 4.5}, {16, 6, 5.5}}, CellVerdict::Seen},
      {"in the second room's corner", {{19, 4, 9}, {19.5, 6, 9.5}}, CellVerdict::Hidden},
      {"in the third room, not reached", {{25, 4, 4.5}, {26, 6, 5.5}}, CellVerdict::Hidden},
  };
  for (const Case& c : cases) EXPECT_EQ(See(c.box), c.verdict) << c.name;
}

TEST_F(PortalWalkFixture, NoWalkFromOutsideThePlanesOrFromAWallsPlane) {
  Use({0.5f, 1.5f});
  struct Case {
    const char* name;
    Vector3 eye;
  };
  const Case cases[] = {
      {"before the end wall", {-5, 5, 5}},
      {"above the ceilings", {5, 15, 5}},
      {"in the first door's plane", {10, 5, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Trace(c.eye, {1, 0, 0})) << c.name;
    EXPECT_FALSE(walk_.On()) << c.name;
    // From inside the first room this same box is Seen; without a walk the verdict is Unknown, not
    // Hidden, so a failed Trace rules nothing out.
    EXPECT_EQ(See({{15, 4, 4.5}, {16, 6, 5.5}}), CellVerdict::Unknown) << c.name;
  }
}

}  // namespace
