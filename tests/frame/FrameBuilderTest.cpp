/*
 * Checks how FrameBuilder turns a scene into drawable frames, with no window or graphics device. A
 * test first adds panels to groups, then calls EnsureGeometry with the number of textures loaded,
 * which lays the panels out as vertices, and then Build, which picks what to draw for the camera.
 * Presented tells the builder what became of a frame, and the next Build weighs that when it
 * decides whether to skip. Every test gets a fresh fixture, so generations and the last presented
 * frame start anew each time.
 */
#include "engine/frame/FrameBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/MeshGroup.h"
#include "engine/RuntimeError.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"

namespace {

constexpr int kWidth = 200, kHeight = 150;

// A scene of a few panels on the headless engine, seen by one camera.
class FrameBuilderTest : public ::testing::Test {
 protected:
  // The eye stands at height 5, 20 units in front of the plane z = 0, and looks level at it. Walls
  // placed at z = 0 are therefore in full view unless a test puts something before them.
  FrameBuilderTest() : engine_(backend_), scene_(engine_), camera_(engine_) {
    camera_.SetPosition(0, 5, 20);
    camera_.LookAt(0, 5, 0);
  }

  // A wall along X from x1 to x2 at z, from the ground up 40.
  static void Wall(MeshGroup& group, std::int32_t texture, float x1, float x2, float z) {
    group.AddWallPanel(texture, x1, z, x2, z, 40, 0, 1, 1, false, 0);
  }
  // Hands on a reference, not a copy. A test that still needs a frame's values after a later build
  // copies the frame, as the rebuild test does with its first one.
  const FrameDraw& Build() { return frames_.Build(scene_, camera_, kWidth, kHeight); }

  // The order of these members matters: the engine is constructed from the backend, and the scene
  // and camera from the engine, so each must be declared after what it uses. Destruction then runs
  // the other way.
  HeadlessBackend backend_;
  Engine engine_;
  Scene scene_;
  Camera camera_;
  FrameBuilder frames_;
};

// The walls are added with textures 2, 1, 2, so keeping the order of adding would give three runs
// in the first group instead of two.
TEST_F(FrameBuilderTest, PanelsAreLaidOutPerGroupInTextureOrderSixVerticesEach) {
  MeshGroup& a = scene_.CreateMeshGroup("a");
  Wall(a, 2, 0, 10, 0);
  Wall(a, 1, 10, 20, 0);
  Wall(a, 2, 20, 30, 0);
  MeshGroup& b = scene_.CreateMeshGroup("b");
  b.AddFloorPanel(1, -5, -5, 5, 5, 0, 1, 1, false, 0);
  frames_.EnsureGeometry(scene_, 2);

  const StaticGeometry& geometry = frames_.Geometry();
  ASSERT_EQ(geometry.vertices.size(), 24u);
  struct Expected {
    std::int32_t group, texture, first, count;
  };
  // Group 0 has one panel of texture 1 (6 vertices from 0) and two of texture 2 (12 vertices from
  // 6). Group 1 follows at 18 in the same buffer, and its texture 1 gets a batch of its own, not
  // joined to group 0's.
  const Expected expected[] = {{0, 1, 0, 6}, {0, 2, 6, 12}, {1, 1, 18, 6}};
  ASSERT_EQ(geometry.batches.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(geometry.batches[i].group, expected[i].group) << i;
    EXPECT_EQ(geometry.batches[i].texture, expected[i].texture) << i;
    EXPECT_EQ(geometry.batches[i].first, expected[i].first) << i;
    EXPECT_EQ(geometry.batches[i].count, expected[i].count) << i;
  }
  // Texture 1's run is the wall from x 10 to 20; texture 2's the walls at 0 to 10 and 20 to 30,
  // in the order they were added; the floor lies at y 0 within 5 of the origin.
  auto xs = [&](std::size_t from) {
    // Only the extent along X is compared, so the test does not fix the order of a panel's
    // corners.
    float lo = geometry.vertices[from].x, hi = lo;
    for (std::size_t k = from; k < from + 6; ++k) {
      lo = std::min(lo, geometry.vertices[k].x);
      hi = std::max(hi, geometry.vertices[k].x);
    }
    return std::pair(lo, hi);
  };
  EXPECT_EQ(xs(0), std::pair(10.0f, 20.0f));
  EXPECT_EQ(xs(6), std::pair(0.0f, 10.0f));
  EXPECT_EQ(xs(12), std::pair(20.0f, 30.0f));
  EXPECT_EQ(xs(18), std::pair(-5.0f, 5.0f));
  for (std::size_t k = 18; k < 24; ++k) EXPECT_EQ(geometry.vertices[k].y, 0.0f);
}

TEST_F(FrameBuilderTest, TheGeometryIsMadeAgainOnlyWhenThePanelSetChanges) {
  MeshGroup& a = scene_.CreateMeshGroup("a");
  Wall(a, 1, 0, 10, 0);
  frames_.EnsureGeometry(scene_, 1);
  EXPECT_EQ(frames_.Geometry().generation, 1u);
  a.MoveBy(0, 3, 0);  // moving is no new panel set
  frames_.EnsureGeometry(scene_, 1);
  EXPECT_EQ(frames_.Geometry().generation, 1u);
  Wall(a, 1, 10, 20, 0);
  frames_.EnsureGeometry(scene_, 1);
  // One more wall raises the generation, and 12 vertices show that both walls are in the new
  // geometry, not just the added one.
  EXPECT_EQ(frames_.Geometry().generation, 2u);
  EXPECT_EQ(frames_.Geometry().vertices.size(), 12u);
}

TEST_F(FrameBuilderTest, APanelWithATextureNotLoadedIsAnErrorNamingItsGroup) {
  // With 2 textures loaded, ids 1 and 2 are valid: 0 lies just below that range and 3 just above
  // it.
  for (const std::int32_t texture : {0, -1, 3}) {
    // A fresh scene and builder for each id keep the bad panel of one round from causing the error
    // of the next.
    Scene scene(engine_);
    Wall(scene.CreateMeshGroup("Lobby"), texture, 0, 10, 0);
    FrameBuilder frames;
    try {
      frames.EnsureGeometry(scene, 2);
      ADD_FAILURE() << "texture " << texture << " accepted";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(std::string(e.what()), "a panel of group \"Lobby\" uses texture id " +
                                           std::to_string(texture) +
                                           ", but 2 textures are loaded");
    }
  }
}

// A solid wall across z = 0 from x -50 to 50, and behind it at z = -30 a small wall that the
// eye at z = 20 cannot see past it.
TEST_F(FrameBuilderTest, CullingDrawsWhatShowsAndOffDrawsEveryBatchWhole) {
  MeshGroup& front = scene_.CreateMeshGroup("front");
  Wall(front, 1, -50, 50, 0);
  MeshGroup& behind = scene_.CreateMeshGroup("behind");
  // The sight lines to this wall run 50 units and cross z = 0 after 20 of them. They pass there at
  // x -0.8 to 0.8 and y 3 to 19, well inside the front wall.
  Wall(behind, 2, -2, 2, -30);
  frames_.EnsureGeometry(scene_, 2);

  const FrameDraw& culled = Build();
  ASSERT_FALSE(culled.skip);
  // A culled frame lists what it draws in `sets` and leaves `batches` empty; with culling off,
  // below, it is the other way round.
  EXPECT_TRUE(culled.batches.empty());
  ASSERT_EQ(culled.hits.size(), 1u);
  EXPECT_EQ(culled.hits[0].group, 0);
  EXPECT_EQ(culled.panels, 1);
  ASSERT_EQ(culled.sets.size(), 1u);
  EXPECT_EQ(culled.sets[0].group, 0);
  EXPECT_EQ(culled.sets[0].texture, 1);
  EXPECT_EQ(culled.rangeVertices, 6);

  frames_.SetCulling(false);
  const FrameDraw& whole = Build();
  ASSERT_FALSE(whole.skip);
  EXPECT_TRUE(whole.sets.empty());
  EXPECT_EQ(whole.batches.size(), 2u);
  EXPECT_EQ(whole.panels, 2);
}

// Which frames are skipped: only one that would show what the last frame presented shows.
TEST_F(FrameBuilderTest, AFrameIsSkippedOnlyWhenTheScreenShowsItAlready) {
  MeshGroup& car = scene_.CreateMeshGroup("car");
  Wall(car, 1, -5, 5, 0);
  frames_.EnsureGeometry(scene_, 1);
  struct Step {
    const char* what;
    std::function<void()> change;
    bool skipped;
  };
  const Step steps[] = {
      {"nothing changed", [] {}, true},
      {"the view invalidated", [&] { frames_.Invalidate(); }, false},
      {"the car moved", [&] { car.MoveBy(0, 0.5f, 0); }, false},
      {"the camera turned", [&] { camera_.Turn(0.01f); }, false},
      {"the camera moved", [&] { camera_.SetPosition(0, 5, 19); }, false},
      {"an empty frame presented since", [&] { frames_.Presented(false); }, false},
      {"culling turned off", [&] { frames_.SetCulling(false); }, false},
  };
  for (const Step& step : steps) {
    // Each round first builds and presents a frame, so that the second build is judged against
    // this step's change alone. The changes are not undone: a later step starts from where the
    // earlier ones left the scene.
    Build();
    frames_.Presented(true);
    step.change();
    EXPECT_EQ(Build().skip, step.skipped) << step.what;
    frames_.Presented(true);
  }
  frames_.SetSkipUnchanged(false);
  Build();
  frames_.Presented(true);
  EXPECT_FALSE(Build().skip) << "skipping turned off";
}

TEST_F(FrameBuilderTest, TheLastFrameIsBuiltAgainWhereTheGroupsThenStood) {
  MeshGroup& still = scene_.CreateMeshGroup("still");
  Wall(still, 1, -50, 50, 0);
  MeshGroup& car = scene_.CreateMeshGroup("car");
  Wall(car, 1, -5, 5, 10);
  frames_.EnsureGeometry(scene_, 1);
  car.MoveBy(0, 10, 0);
  // Copied, because the frame is built again below.
  const FrameDraw first = Build();
  ASSERT_EQ(first.offsets.size(), 2u);
  EXPECT_EQ(first.offsets[1][1], 10.0);
  const int panels = first.panels;
  car.MoveBy(0, 10, 0);  // not built since
  // Car and camera have both moved on by now, so a rebuild that read the live scene would show Y
  // 20 and an eye at height 30.
  camera_.SetPosition(0, 30, 20);
  const FrameDraw& again = frames_.RebuildLast();
  EXPECT_EQ(again.offsets[1][1], 10.0);
  EXPECT_EQ(again.view.eye, (std::array<double, 3>{0, 5, 20}));
  EXPECT_EQ(again.panels, panels);
  // An ordinary build takes the present places again: two moves of 10 make 20.
  EXPECT_EQ(Build().offsets[1][1], 20.0);
}

}  // namespace
