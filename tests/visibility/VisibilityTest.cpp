#include "engine/visibility/Visibility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/visibility/TinyRooms.h"

namespace {

PanelRecord Wall(float x1, float z1, float x2, float z2, float base, float height) {
  return {PanelRecord::Kind::Wall, 1, x1, z1, x2, z2, height, base, 1, 1};
}
PanelRecord Floor(float x1, float z1, float x2, float z2, float altitude) {
  return {PanelRecord::Kind::Floor, 1, x1, z1, x2, z2, 0, altitude, 1, 1};
}

// How many panels of `group` a fresh Visibility finds from `eye`, looking along `forward`.
long Found(const std::vector<Visibility::Group>& groups, const Vector3& eye,
           const Vector3& forward, const Vector3& up = {0, 1, 0}, int group = 1) {
  Visibility vis;
  vis.Build(groups);
  std::vector<Visibility::Hit> hits;
  vis.Collect(MakeViewSetup(eye, forward, up, 90, 1.0, 1.0, 1000, 200, 200), groups, hits);
  return std::count_if(hits.begin(), hits.end(), [&](const auto& h) { return h.group == group; });
}

class VisibilityFixture : public ::testing::Test {
 protected:
  // A wall across z = 0 from x -50 to 50, 40 high, with a doorway from x -5 to 5 below 10;
  // behind it, at z = -30, a small target panel.
  void SetUp() override {
    walls_ = {Wall(-50, 0, -5, 0, 0, 40), Wall(5, 0, 50, 0, 0, 40), Wall(-5, 0, 5, 0, 10, 30)};
    groups_ = {{&walls_, {0, 0, 0}}, {&targets_, {0, 0, 0}}};
  }

  bool TargetSeen(const Vector3& eye, const Vector3& forward, PanelRecord target) {
    targets_ = {target};
    return Found(groups_, eye, forward) > 0;
  }

  std::vector<PanelRecord> walls_, targets_;
  std::vector<Visibility::Group> groups_;
};

TEST_F(VisibilityFixture, WallHidesWhatIsBehindItButNotThroughTheDoorway) {
  const Vector3 eye{0, 5, 20}, ahead{0, 0, -1};
  // Straight behind the doorway: seen.
  EXPECT_TRUE(TargetSeen(eye, ahead, Wall(-2, -30, 2, -30, 2, 4)));
  // Behind the solid part of the wall: hidden.
  EXPECT_FALSE(TargetSeen(eye, ahead, Wall(-40, -30, -30, -30, 2, 4)));
  // High up behind the header over the doorway: hidden.
  EXPECT_FALSE(TargetSeen(eye, ahead, Wall(-2, -30, 2, -30, 25, 4)));
  // Behind the viewer: outside the view.
  EXPECT_FALSE(TargetSeen(eye, ahead, Wall(-2, 40, 2, 40, 2, 4)));
  // On the viewer's side of the wall: seen.
  EXPECT_TRUE(TargetSeen(eye, ahead, Wall(-12, 5, -8, 5, 2, 4)));
}

// A wall the near plane cuts open hides nothing through the cut; one just beyond the near
// plane, closer than the near plane's corners reach, still hides what is straight ahead.
TEST_F(VisibilityFixture, WallCutByTheNearPlaneHidesOnlyBeyondIt) {
  EXPECT_TRUE(TargetSeen({-30, 5, 0.5f}, {0, 0, -1}, Wall(-40, -30, -30, -30, 2, 4)));
  EXPECT_FALSE(TargetSeen({-30, 5, 1.5f}, {0, 0, -1}, Wall(-40, -30, -30, -30, 2, 4)));
  EXPECT_FALSE(TargetSeen({-30, 5, 10}, {0, 0, -1}, Wall(-40, -30, -30, -30, 2, 4)));
  // Looking along the wall from 0.8 in front of it, the near plane cuts it beside the eye:
  // a target behind it, seen at a slant through the cut, shows; one seen through the wall
  // further along does not.
  EXPECT_TRUE(TargetSeen({-30, 5, 0.8f}, {-1, 0, 0}, Wall(-35, -3, -33, -3, 2, 8)));
  EXPECT_FALSE(TargetSeen({-30, 5, 0.8f}, {-1, 0, 0}, Wall(-45, -3, -43, -3, 2, 8)));
}

// A floor with a hole: what is below shows only through the hole.
TEST(Visibility, FloorHidesWhatIsBelowExceptThroughItsHole) {
  std::vector<PanelRecord> floor = {Floor(-50, -50, 50, -5, 0), Floor(-50, 5, 50, 50, 0),
                                    Floor(-50, -5, -5, 5, 0), Floor(5, -5, 50, 5, 0)};
  std::vector<PanelRecord> below;
  std::vector<Visibility::Group> groups = {{&floor, {0, 0, 0}}, {&below, {0, 0, 0}}};
  auto seen = [&](PanelRecord target) {
    below = {target};
    return Found(groups, {0, 20, 0}, {0, -1, 0}, {0, 0, -1}) > 0;
  };
  EXPECT_TRUE(seen(Floor(-1, -1, 1, 1, -20)));     // under the hole
  EXPECT_FALSE(seen(Floor(20, 20, 30, 30, -20)));  // under the floor
}

// A hole in a ceiling with walls rising round it, as a shaft through a slab: from below, what
// lies above the ceiling beside the hole is hidden by the walls, except above their top.
TEST(Visibility, BesideAHoleOnlyWhatRisesAboveItsWallsShows) {
  std::vector<PanelRecord> shell = {
      Floor(-50, -50, 50, -5, 10), Floor(-50, 5, 50, 50, 10), Floor(-50, -5, -5, 5, 10),
      Floor(5, -5, 50, 5, 10),  // the ceiling round the hole
      Wall(-5, -5, 5, -5, 10, 10), Wall(5, -5, 5, 5, 10, 10), Wall(5, 5, -5, 5, 10, 10),
      Wall(-5, 5, -5, -5, 10, 10)};  // the walls round it, from 10 to 20
  std::vector<PanelRecord> above;
  std::vector<Visibility::Group> groups = {{&shell, {0, 0, 0}}, {&above, {0, 0, 0}}};
  auto seen = [&](PanelRecord target) {
    above = {target};
    return Found(groups, {1, 0, 2}, {0, 1, 0}, {0, 0, -1}) > 0;
  };
  EXPECT_TRUE(seen(Floor(-2, -2, 2, 2, 30)));     // over the hole
  EXPECT_FALSE(seen(Floor(-50, -5, -5, 5, 20)));  // beside it, level with the walls' top
  EXPECT_FALSE(seen(Floor(-40, -40, 40, -5, 15)));  // beside it, across two sides' reach
  EXPECT_TRUE(seen(Floor(-50, -5, -5, 5, 25)));   // beside it, above the walls
  EXPECT_TRUE(seen(Wall(-5, 5, -5, -5, 10, 10)));  // the wall itself, seen from inside
}

// A low flap in a wall: a floor behind the wall whose shadow's bounds take in the flap, but
// which no sight line through the flap reaches, is hidden; what lies on the way through is not.
TEST(Visibility, WhatNoSightLineThroughAnOpeningReachesIsHidden) {
  std::vector<PanelRecord> wall = {Wall(-50, 0, 4, 0, 0, 40), Wall(8, 0, 50, 0, 0, 40),
                                   Wall(4, 0, 8, 0, 2, 38)};  // the flap: x 4 to 8, y 0 to 2
  std::vector<PanelRecord> behind;
  std::vector<Visibility::Group> groups = {{&wall, {0, 0, 0}}, {&behind, {0, 0, 0}}};
  auto seen = [&](PanelRecord target) {
    behind = {target};
    return Found(groups, {0, 5, 20}, {0, 0, -1}) > 0;
  };
  EXPECT_FALSE(seen(Floor(16, -40, 40, -1, 1)));
  EXPECT_TRUE(seen(Wall(10, -20, 14, -20, -5, 4)));  // straight on through the flap
}

// Riding in a car open on one side: outside it, only what the door shows can be seen, and the
// car's own walls always can.
TEST(Visibility, FromInsideAMovingBoxOnlyWhatItsDoorShowsIsSeen) {
  std::vector<PanelRecord> car = {Floor(-28, -30, -12.5f, -16, 0.1f), Floor(-28, -30, -12.5f, -16, 19.5f),
                                  Wall(-28, -30, -12.5f, -30, 0.1f, 19.5f),
                                  Wall(-28, -16, -12.5f, -16, 0.1f, 19.5f),
                                  Wall(-28, -16, -28, -30, 0.1f, 19.5f)};  // open towards +x
  std::vector<PanelRecord> outside;
  std::vector<Visibility::Group> groups = {{&car, {0, 0, 0}}, {&outside, {0, 0, 0}}};
  Visibility vis;
  auto seen = [&](PanelRecord target, int group) {
    outside = {target};
    vis.Build(groups);
    groups[0].position = {0, 1000, 0};  // moved: a moving group from now on
    std::vector<Visibility::Hit> hits;
    const ViewSetup view =
        MakeViewSetup({-24, 1010, -23}, {1, 0, 0}, {0, 1, 0}, 90, 1.0, 1.0, 1000, 200, 200);
    vis.Update(groups);
    vis.Collect(view, groups, hits);
    groups[0].position = {0, 0, 0};
    return std::count_if(hits.begin(), hits.end(), [&](const auto& h) { return h.group == group; });
  };
  EXPECT_EQ(seen(Wall(20, -40, 20, 0, 990, 40), 1), 1);   // across the shaft, through the door
  EXPECT_EQ(seen(Wall(-60, -40, -60, 0, 990, 40), 1), 0);  // behind the car's back wall
  EXPECT_EQ(seen(Wall(-12.5f, -16, -12.5f, 30, 990, 40), 1), 0);  // beside the door, its plane
  EXPECT_EQ(seen(Floor(-40, -60, 0, -35, 1040), 1), 0);   // above the car's roof, off to the side
  // The car's own panels in view: floor, roof and both sides (the back wall is behind the eye).
  EXPECT_EQ(seen(Wall(20, -40, 20, 0, 990, 40), 0), 4);
}

// A group that moves hides what it hides where it now stands, frame by frame.
TEST(Visibility, MovingGroupHidesFromWhereItNowStands) {
  std::vector<PanelRecord> door = {Wall(-50, 0, 50, 0, 0, 40)};
  std::vector<PanelRecord> target = {Wall(-2, -30, 2, -30, 2, 4)};
  std::vector<Visibility::Group> groups = {{&door, {0, 0, 0}}, {&target, {0, 0, 0}}};
  Visibility vis;
  vis.Build(groups);
  const ViewSetup view = MakeViewSetup({0, 5, 20}, {0, 0, -1}, {0, 1, 0}, 90, 1.0, 1.0, 1000, 200, 200);
  std::vector<Visibility::Hit> hits;
  auto targetSeen = [&] {
    vis.Update(groups);
    vis.Collect(view, groups, hits);
    return std::any_of(hits.begin(), hits.end(), [](const auto& h) { return h.group == 1; });
  };
  EXPECT_FALSE(targetSeen());
  groups[0].position = {0, 100, 0};  // the door slides up out of the way
  EXPECT_TRUE(targetSeen());
  groups[0].position = {0, 1, 0};  // and back down, now a moving group
  EXPECT_FALSE(targetSeen());
  groups[0].position = {0, 0, -40};  // behind the target: hides nothing
  EXPECT_TRUE(targetSeen());
}

// Two rooms with a door between them (z 4 to 6, up to 8) as one group that moves and stops, as
// the car does, seen from inside the first room looking through the door. Wherever it stands,
// the same panels show: the first room's faces ahead of the eye, and of the second what the door
// shows (its floor, its ceiling beyond x 15.3, its end wall; its side walls lie in the shadow of
// the door's wall). Moving, its planes are its own, made where it stands, and no cells are
// walked: the end wall is found whole. In the first frame in which it stands where it stood the
// frame before, its seven planes (x 0, 10 and 20, y 0 and 10, z 0 and 10) are still occluders
// again, cells are walked through the door, and the end wall is cut to the sight lines through
// it: z 2.75 to 7.25, widened by a pixel there (0.18). When it moves on, it is moving again. The
// last frame drawn again is not a frame in which it stood still. (The occluders of each state are
// kept for the next time it fits: the steps go there and back.)
TEST(Visibility, AGroupThatStopsWhereItStoodTheFrameBeforeMakesCellsAgain) {
  const tiny::Rooms rooms = tiny::RoomsInARow({{4, 6}});
  using R = tiny::Rooms;
  const std::set<int> shown = {R::FloorOf(0),         R::CeilingOf(0),        R::SouthOf(0),
                               R::NorthOf(0),         rooms.DoorWall(0, 0),   rooms.DoorWall(0, 1),
                               rooms.DoorWall(0, 2),  R::FloorOf(1),          R::CeilingOf(1),
                               rooms.East()};
  std::vector<Visibility::Group> groups = {{&rooms.panels, {0, 0, 0}}};
  Visibility vis;
  vis.Build(groups);
  std::vector<Visibility::Hit> hits;
  struct Frame {
    std::set<int> found;
    bool endWallCut = false;
    double zLo = 1e9, zHi = -1e9;  // of the end wall's part kept
  };
  const auto frameAt = [&](double y, bool again = false) {
    groups[0].position = {0, y, 0};
    vis.Update(groups, again);
    vis.Collect(tiny::View({2, float(y) + 5, 5}, {1, 0, 0}), groups, hits);
    Frame f;
    for (const Visibility::Hit& hit : hits) {
      EXPECT_EQ(hit.group, 0);
      f.found.insert(hit.panel);
      if (hit.panel != rooms.East() || hit.clip < 0) continue;
      f.endWallCut = true;
      const Visibility::Clip& part = vis.Clips()[std::size_t(hit.clip)];
      EXPECT_EQ(part.axis, 0);
      EXPECT_EQ(part.coord, 20);
      for (int i = 0; i < part.count; ++i) {
        f.zLo = std::min(f.zLo, part.points[std::size_t(i)][1]);
        f.zHi = std::max(f.zHi, part.points[std::size_t(i)][1]);
      }
    }
    return f;
  };
  const auto expectCells = [&](const Frame& f, const char* when) {
    EXPECT_EQ(vis.OccluderPlaneCount(), 7u) << when;
    EXPECT_EQ(f.found, shown) << when;
    EXPECT_TRUE(f.endWallCut) << when;
    EXPECT_LE(f.zLo, 2.75) << when;
    EXPECT_GE(f.zLo, 2.75 - 0.5) << when;
    EXPECT_GE(f.zHi, 7.25) << when;
    EXPECT_LE(f.zHi, 7.25 + 0.5) << when;
  };
  const auto expectMoving = [&](const Frame& f, const char* when) {
    EXPECT_EQ(vis.OccluderPlaneCount(), 0u) << when;
    EXPECT_EQ(f.found, shown) << when;
    EXPECT_FALSE(f.endWallCut) << when;
  };
  expectCells(frameAt(0), "where it was built");
  expectMoving(frameAt(100), "moved");
  expectMoving(frameAt(250), "moving on");
  expectCells(frameAt(250), "stopped for a frame");
  expectCells(frameAt(250), "still stopped");
  expectMoving(frameAt(275), "moving again");
  expectMoving(frameAt(275, true), "the last frame drawn again");
  expectCells(frameAt(275), "stopped again");
  expectMoving(frameAt(300), "off again");
  expectMoving(frameAt(275), "back");
  expectCells(frameAt(275), "stopped where it stopped before");
  expectMoving(frameAt(0), "back where it was built");
  expectCells(frameAt(0), "stopped there");
}

// Panels that only touch the opaque part's edge are behind it: a wall whose ends meet the
// ends of the wall in front, a floor running up to the wall's foot.
TEST(Visibility, PanelsThatJustTouchAnOccludersEdgeAreHidden) {
  std::vector<PanelRecord> front = {Wall(-20, 0, 20, 0, 0, 30)};
  std::vector<PanelRecord> behind;
  std::vector<Visibility::Group> groups = {{&front, {0, 0, 0}}, {&behind, {0, 0, 0}}};
  auto seen = [&](PanelRecord target) {
    behind = {target};
    return Found(groups, {0, 10, 40}, {0, 0, -1}) > 0;
  };
  // Side walls running back from the front wall's ends, seen from between them.
  EXPECT_FALSE(seen(Wall(-20, 0, -20, -30, 0, 30)));
  EXPECT_FALSE(seen(Wall(20, 0, 20, -30, 5, 25)));
  // A floor behind the wall at its foot, and the same floor one unit wider: that one shows.
  EXPECT_FALSE(seen(Floor(-20, -30, 20, 0, 0)));
  EXPECT_TRUE(seen(Floor(-21, -30, 20, 0, 0)));
}

}  // namespace

// A panel whose picture holds no pixel centre makes no fragment, so it is not drawn; moved by
// half a pixel onto a centre, it is. 200 x 200 pixels over 90 degrees: at 1000 ahead a unit
// is a tenth of a pixel, and the view's axis falls between the centres 99.5 and 100.5.
TEST(Visibility, PanelBetweenPixelCentresIsLeftOut) {
  std::vector<PanelRecord> none, targets;
  const std::vector<Visibility::Group> groups = {{&none, {0, 0, 0}}, {&targets, {0, 0, 0}}};
  targets = {Wall(-0.2f, -1000, 0.2f, -1000, -0.2f, 0.4f)};
  EXPECT_EQ(Found(groups, {0, 0, 0}, {0, 0, -1}), 0);
  targets = {Wall(4.8f, -1000, 5.2f, -1000, 4.8f, 0.4f)};
  EXPECT_EQ(Found(groups, {0, 0, 0}, {0, 0, -1}), 1);
  // Crossing the near plane, its picture cannot be told: it is drawn.
  targets = {Floor(-0.05f, -2, 0.05f, 0.5f, -0.3f)};
  EXPECT_EQ(Found(groups, {0, 0, 0}, {0, 0, -1}), 1);
}

// Two closed rooms, one behind the other, joined by a slit the height of the rooms. Seen from
// 20 in front of it, a pixel there is 0.2 wide and the view's axis falls between the centres
// at x -0.1 and 0.1: through a slit between them no sight line meets a pixel centre, and the
// back room is not walked; moved onto a centre, the slit shows it.
TEST(Visibility, RoomSeenOnlyBetweenPixelCentresIsLeftOut) {
  auto seen = [](float slit0, float slit1) {
    std::vector<PanelRecord> rooms = {
        Floor(-50, -60, 50, 50, 0),     Floor(-50, -60, 50, 50, 10),
        Wall(-50, -60, -50, 50, 0, 10), Wall(50, -60, 50, 50, 0, 10),
        Wall(-50, 50, 50, 50, 0, 10),   Wall(-50, 0, slit0, 0, 0, 10),
        Wall(slit1, 0, 50, 0, 0, 10)};
    std::vector<PanelRecord> back = {Wall(-50, -60, 50, -60, 0, 10)};
    const std::vector<Visibility::Group> groups = {{&rooms, {0, 0, 0}}, {&back, {0, 0, 0}}};
    return Found(groups, {0, 5, 20}, {0, 0, -1});
  };
  EXPECT_EQ(seen(-0.05f, 0.05f), 0);
  EXPECT_EQ(seen(0.05f, 0.15f), 1);
  EXPECT_EQ(seen(-3, 3), 1);
}

// Looked down on with the view turned by 45 degrees, a thin floor strip along X shows as a
// diagonal line on the screen. The pixel centres lie on the diagonals where x - y is a whole
// number: halfway between two of them, the strip's bounds hold centres but its picture holds
// none, and it draws nothing; on one, it does. From 100 above, 200 x 200 pixels over 90
// degrees: a pixel is a unit on the floor, and x - y on the screen is z times the root of 2.
TEST(Visibility, ThinPanelSeenAslantBetweenPixelCentresIsLeftOut) {
  std::vector<PanelRecord> none, targets;
  const std::vector<Visibility::Group> groups = {{&none, {0, 0, 0}}, {&targets, {0, 0, 0}}};
  const Vector3 eye{0, 100, 0}, down{0, -1, 0}, turned{0.70710678f, 0, -0.70710678f};
  targets = {Floor(-3, 0.30f, 3, 0.40f, 0)};
  EXPECT_EQ(Found(groups, eye, down, turned), 0);
  targets = {Floor(-3, -0.05f, 3, 0.05f, 0)};
  EXPECT_EQ(Found(groups, eye, down, turned), 1);
}
