/*
 * Runs whole frames through the engine on the headless backend and looks at what the backend
 * recorded of them. Without a view size a frame is counted but no geometry is made; once
 * SetViewSize has been called, each frame is built, or skipped when nothing has changed. The
 * fixture's wall uses texture id 1, the one texture loaded before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/MeshGroup.h"
#include "engine/RuntimeError.h"
#include "engine/Scene.h"
#include "engine/TextureFactory.h"
#include "engine/headless/HeadlessBackend.h"

namespace {

// One wall before the camera on the headless engine, one texture loaded.
class HeadlessFramesTest : public ::testing::Test {
 protected:
  HeadlessFramesTest() : engine_(backend_), scene_(engine_), camera_(engine_), textures_(engine_) {
    textures_.LoadTexture("wall.bmp", "Wall", -1, -1, 0, -1, -1);
    scene_.CreateMeshGroup("room").AddWallPanel(1, -5, 0, 5, 0, 10, 0, 1, 1, false, 0);
    camera_.SetPosition(0, 5, 20);
    camera_.LookAt(0, 5, 0);
  }
  // One turn of the frame loop: clear, render, present. The skip test relies on the present, since
  // a frame is held against the last one shown.
  void Frame() {
    engine_.ClearFrame(false);
    scene_.RenderAll(true);
    engine_.PresentFrame();
  }

  HeadlessBackend backend_;
  Engine engine_;
  Scene scene_;
  Camera camera_;
  TextureFactory textures_;
};

TEST_F(HeadlessFramesTest, WithoutAViewSizeFramesCostNothing) {
  Frame();
  EXPECT_EQ(backend_.FramesRendered(), 1);
  EXPECT_EQ(backend_.LastFrame().panels, 0);
  EXPECT_TRUE(backend_.LastFrame().hits.empty());
  EXPECT_EQ(backend_.Frames().Geometry().generation, 0u);
}

TEST_F(HeadlessFramesTest, WithAViewSizeEachFrameIsBuiltAndAStillOneSkipped) {
  backend_.SetViewSize(200, 150);
  struct Step {
    const char* what;
    float moveZ;
    bool skipped;
  };
  const Step steps[] = {
      {"the first frame", 0, false},
      {"standing still", 0, true},
      {"still again", 0, true},
      {"a step back", 1, false},
      {"still after the step", 0, true},
  };
  for (const Step& step : steps) {
    const Vector3 p = camera_.GetPosition();
    // A step of 0 still sets the camera, to the place it already has, so setting an unchanged
    // position must not prevent the skip.
    camera_.SetPosition(p.X, p.Y, p.Z + step.moveZ);
    Frame();
    EXPECT_EQ(backend_.LastFrame().skip, step.skipped) << step.what;
    if (!step.skipped) {
      EXPECT_EQ(backend_.LastFrame().panels, 1) << step.what;
      EXPECT_EQ(backend_.LastFrame().view.width, 200) << step.what;
      EXPECT_EQ(backend_.LastFrame().view.height, 150) << step.what;
    }
  }
  // A new size is a new picture.
  backend_.SetViewSize(100, 100);
  Frame();
  EXPECT_FALSE(backend_.LastFrame().skip);
  EXPECT_EQ(backend_.LastFrame().view.width, 100);
}

TEST_F(HeadlessFramesTest, AViewWithoutPixelsIsRefused) {
  // One side at zero is enough for a refusal, whichever it is, and negative sizes are refused too.
  for (const auto& [w, h] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-1, -1}}) {
    try {
      backend_.SetViewSize(w, h);
      ADD_FAILURE() << w << " x " << h << " accepted";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(std::string(e.what()), "a headless view of " + std::to_string(w) + " x " +
                                           std::to_string(h) +
                                           " pixels has no pixels to build frames for");
    }
  }
}

}  // namespace
