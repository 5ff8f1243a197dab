#include "engine/visibility/CellPanels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "tests/visibility/TinyRooms.h"

namespace {

// Two rooms side by side with a door between them from z 4 to 6 and up to 8, seen from
// (2, 5, 5) in the first, looking along +X. Through the door the sight lines spread over
// z 2.75 to 7.25 at the far end wall (x = 20), and over its whole height.
class CellPanelsFixture : public ::testing::Test {
 protected:
  CellPanelsFixture() : rooms_(tiny::RoomsInARow({{4, 6}})), scene_(rooms_.panels) {}

  void Collect(const Vector3& eye, const Vector3& forward) {
    view_ = tiny::View(eye, forward);
    walk_.Reset(scene_.grid);
    ASSERT_TRUE(walk_.Trace(view_, scene_.grid, scene_.still, scratch_));
    cellPanels_.Reset(scene_.groups);
    cellPanels_.Resize(scene_.grid.CellCount());
    clipper_.Reset();
    const PlaneOcclusion occlusion(scene_.still, scene_.movingPlanes, view_, scratch_);
    const PixelBounds noPicture;
    const CellPanels::Frame frame{view_,    walk_,      scene_.grid, scene_.faces, nullptr,
                                  scene_.movingPlanes, noPicture, occlusion,   clipper_};
    hits_.clear();
    parts_.clear();
    cellPanels_.Collect(frame, hits_, parts_);
  }
  std::set<int> Found() const {
    std::set<int> found;
    for (const PanelHit& hit : hits_) found.insert(hit.panel);
    return found;
  }
  const PanelHit* HitOf(int panel) const {
    for (const PanelHit& hit : hits_)
      if (hit.panel == panel) return &hit;
    return nullptr;
  }

  tiny::Rooms rooms_;
  tiny::Scene scene_;
  ViewSetup view_;
  FrameScratch scratch_;
  PortalWalk walk_;
  CellPanels cellPanels_;
  PanelClipper clipper_;
  std::vector<PanelHit> hits_;
  std::vector<PanelPart> parts_;
};

TEST_F(CellPanelsFixture, ThePanelsOnTheFacesOfReachedCellsThatTheirConesMeet) {
  Collect({2, 5, 5}, {1, 0, 0});
  using R = tiny::Rooms;
  // The first room's faces ahead of the eye, and of the second room what the door shows:
  // its floor, its ceiling beyond x 15.3 and its end wall, not its side walls.
  const std::set<int> expected = {R::FloorOf(0),           R::CeilingOf(0),
                                  R::SouthOf(0),           R::NorthOf(0),
                                  rooms_.DoorWall(0, 0),   rooms_.DoorWall(0, 1),
                                  rooms_.DoorWall(0, 2),   R::FloorOf(1),
                                  R::CeilingOf(1),         rooms_.East()};
  EXPECT_EQ(Found(), expected);
  for (const PanelHit& hit : hits_) EXPECT_EQ(hit.group, 0);
}

TEST_F(CellPanelsFixture, APanelSeenOnlyThroughTheDoorIsCutToWhatTheDoorShows) {
  Collect({2, 5, 5}, {1, 0, 0});
  const PanelHit* east = HitOf(rooms_.East());
  ASSERT_NE(east, nullptr);
  ASSERT_GE(east->clip, 0);
  const PanelPart& part = parts_[std::size_t(east->clip)];
  EXPECT_EQ(part.axis, 0);
  EXPECT_EQ(part.coord, 20);
  // In the plane across X the coordinates are (y, z). The cut keeps z 2.75 to 7.25, widened by
  // a pixel there (0.18).
  double zLo = 1e9, zHi = -1e9;
  for (int i = 0; i < part.count; ++i) {
    zLo = std::min(zLo, part.points[std::size_t(i)][1]);
    zHi = std::max(zHi, part.points[std::size_t(i)][1]);
  }
  EXPECT_LE(zLo, 2.75);
  EXPECT_GE(zLo, 2.75 - 0.5);
  EXPECT_GE(zHi, 7.25);
  EXPECT_LE(zHi, 7.25 + 0.5);
}

TEST_F(CellPanelsFixture, LookingAwayFromTheDoorOnlyTheEyesRoomShows) {
  Collect({8, 5, 5}, {-1, 0, 0});
  using R = tiny::Rooms;
  const std::set<int> expected = {R::FloorOf(0), R::CeilingOf(0), R::SouthOf(0), R::NorthOf(0),
                                  rooms_.West()};
  EXPECT_EQ(Found(), expected);
}

// One floor under two rooms, x 0 to 10 and 10 to 20, and the wall between them with a door
// from z 4 to 6 and up to 8; the eye at (2, 5, 5) looking along +X, 5 over the floor.
std::vector<PanelRecord> RoomsOnOneFloor() {
  using tiny::Floor;
  using tiny::Wall;
  return {Floor(0, 0, 20, 10, 0),  Floor(0, 0, 10, 10, 10),  Floor(10, 0, 20, 10, 10),
          Wall(0, 0, 20, 0, 0, 10), Wall(0, 10, 20, 10, 0, 10), Wall(0, 0, 0, 10, 0, 10),
          Wall(20, 0, 20, 10, 0, 10), Wall(10, 0, 10, 4, 0, 10), Wall(10, 6, 10, 10, 0, 10),
          Wall(10, 4, 10, 6, 8, 2)};
}

TEST(CellPanelsParts, APanelUnderTwoRoomsIsDrawnInThePartsEachRoomSees) {
  std::vector<PanelRecord> panels = RoomsOnOneFloor();
  tiny::Scene scene(panels);
  const ViewSetup view = tiny::View({2, 5, 5}, {1, 0, 0});
  FrameScratch scratch;
  PortalWalk walk;
  walk.Reset(scene.grid);
  ASSERT_TRUE(walk.Trace(view, scene.grid, scene.still, scratch));
  CellPanels cellPanels;
  cellPanels.Reset(scene.groups);
  cellPanels.Resize(scene.grid.CellCount());
  PanelClipper clipper;
  const PlaneOcclusion occlusion(scene.still, scene.movingPlanes, view, scratch);
  const PixelBounds noPicture;
  const CellPanels::Frame frame{view,   walk,      scene.grid, scene.faces, nullptr,
                                scene.movingPlanes, noPicture, occlusion, clipper};
  std::vector<PanelHit> hits;
  std::vector<PanelPart> parts;
  cellPanels.Collect(frame, hits, parts);
  // The floor's parts, in (x, z), sorted along x.
  std::vector<std::array<double, 4>> floor;
  for (const PanelHit& hit : hits) {
    if (hit.panel != 0) continue;
    ASSERT_GE(hit.clip, 0) << "the floor is drawn whole";
    const PanelPart& part = parts[std::size_t(hit.clip)];
    EXPECT_EQ(part.axis, 1);
    EXPECT_EQ(part.coord, 0);
    floor.push_back(tiny::BoundsOf(part));
  }
  std::sort(floor.begin(), floor.end());
  ASSERT_EQ(floor.size(), 2u);
  // The first room's: all its width, from where the view's lower edge, moved out by a pixel,
  // meets the floor (4.95 ahead of the eye: nothing under or behind it) to the door's wall.
  EXPECT_EQ(floor[0][1], 10);
  EXPECT_LE(floor[0][0], 7);
  EXPECT_GE(floor[0][0], 7 - 0.2);
  EXPECT_EQ(floor[0][2], 0);
  EXPECT_EQ(floor[0][3], 10);
  // The second room's, through the door: from x 10 to 20, within z 2.75 to 7.25 at the far
  // end (the sight lines over the door's sill spread 5/8 of the eye's distance on), widened by
  // a pixel there (0.18), and not the sides of the floor that the wall hides.
  EXPECT_EQ(floor[1][0], 10);
  EXPECT_EQ(floor[1][1], 20);
  EXPECT_LE(floor[1][2], 2.75);
  EXPECT_GE(floor[1][2], 2.75 - 0.5);
  EXPECT_GE(floor[1][3], 7.25);
  EXPECT_LE(floor[1][3], 7.25 + 0.5);
}

}  // namespace
