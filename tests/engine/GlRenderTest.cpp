// Draws small scenes through the OpenGL device into a real window and checks the pixels.
#include <QGuiApplication>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/ScreenshotError.h"
#include "engine/gl/GlBackend.h"
#include "engine/gl/GlSurfaceFormat.h"
#include "tests/engine/GuiApp.h"
#include "tests/engine/ShownViewWindow.h"

namespace {

TextureImage Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  TextureImage image{4, 4, {}, {}};
  for (int i = 0; i < 16; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, 255});
  return image;
}

// A window like the 3D view: raster and OpenGL on one surface.
class ViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SharedGuiApp()) GTEST_SKIP() << "no display";
    window_ = ShownViewWindow(160, 120);
    ASSERT_TRUE(window_->isExposed());
    engine_ = std::make_unique<Engine>(backend_);
    scene_ = std::make_unique<Scene>(*engine_);
    camera_ = std::make_unique<Camera>(*engine_);
    ASSERT_TRUE(backend_.SelectDevice());
    backend_.InitWindowed(window_.get());
    engine_->Textures().Add("Red", "red.bmp", Solid(255, 0, 0));
    engine_->Textures().Add("Green", "green.bmp", Solid(0, 255, 0));
    engine_->Textures().Add("Blue", "blue.bmp", Solid(0, 0, 255));
  }

  std::vector<std::uint8_t> Frame(int& w, int& h) {
    backend_.ClearFrame();
    scene_->RenderAll(true);
    return backend_.ReadPixels(w, h);
  }
  std::array<int, 3> CentreOfFrame() {
    int w = 0, h = 0;
    const auto px = Frame(w, h);
    return At(px, w, w / 2, h / 2);
  }

  static std::array<int, 3> At(const std::vector<std::uint8_t>& px, int w, int x, int y) {
    const std::size_t i = (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3;
    return {px[i], px[i + 1], px[i + 2]};
  }

  GlBackend backend_;
  std::unique_ptr<QWindow> window_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Camera> camera_;
};

// The viewer looks along -Z at a red wall 20 away; a green wall stands in front of its left
// half, a blue floor lies below the eye. Both faces of every panel show.
TEST_F(ViewFixture, NearerPanelsHideFartherOnesAndBothFacesShow) {
  MeshGroup& walls = scene_->CreateMeshGroup("Walls");
  const std::int32_t red = engine_->Globals().TextureIdByName("Red");
  const std::int32_t green = engine_->Globals().TextureIdByName("Green");
  const std::int32_t blue = engine_->Globals().TextureIdByName("Blue");
  walls.AddWallPanel(red, -100, -20, 100, -20, 200, -100, 1, 1, true, 0);
  // Drawn from +X to -X: seen from its back, and still drawn.
  walls.AddWallPanel(green, 0, -10, -100, -10, 200, -100, 1, 1, true, 0);
  walls.AddFloorPanel(blue, -100, -100, 100, 100, -5, 1, 1, true, 0);
  camera_->SetPosition(0, 0, 0);
  camera_->LookAt(0, 0, -20);
  for (bool culling : {true, false}) {
    backend_.SetCulling(culling);
    int w = 0, h = 0;
    const auto px = Frame(w, h);
    ASSERT_EQ(w, 160);
    ASSERT_EQ(h, 120);
    EXPECT_EQ(At(px, w, 120, 50), (std::array<int, 3>{255, 0, 0})) << "culling " << culling;
    EXPECT_EQ(At(px, w, 30, 50), (std::array<int, 3>{0, 255, 0})) << "culling " << culling;
    EXPECT_EQ(At(px, w, 120, 115), (std::array<int, 3>{0, 0, 255})) << "culling " << culling;
  }
}

// A moved group is drawn where its position says, without a rebuild.
TEST_F(ViewFixture, GroupPositionTranslatesItsPanels) {
  const std::int32_t red = engine_->Globals().TextureIdByName("Red");
  const std::int32_t green = engine_->Globals().TextureIdByName("Green");
  scene_->CreateMeshGroup("Back").AddWallPanel(red, -100, -30, 100, -30, 200, -100, 1, 1, true, 0);
  MeshGroup& car = scene_->CreateMeshGroup("Car");
  car.AddWallPanel(green, -5, -10, 5, -10, 10, -5, 1, 1, true, 0);
  camera_->SetPosition(0, 0, 0);
  camera_->LookAt(0, 0, -1);
  EXPECT_EQ(CentreOfFrame(), (std::array<int, 3>{0, 255, 0}));
  car.MoveBy(0, 50, 0);
  EXPECT_EQ(CentreOfFrame(), (std::array<int, 3>{255, 0, 0}));
  // Looking up at the moved car finds it there.
  camera_->LookAt(0, 50, -10);
  EXPECT_EQ(CentreOfFrame(), (std::array<int, 3>{0, 255, 0}));
}

// Repeats wrap and the picture stands upright: the wall's lower half of the texture is at
// its foot.
TEST_F(ViewFixture, TextureRepeatsAlongTheWallAndStandsUpright) {
  // Top half white, bottom half black.
  TextureImage split{8, 8, {}, {}};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const std::uint8_t c = y < 4 ? 255 : 0;
      split.rgba.insert(split.rgba.end(), {c, c, c, 255});
    }
  engine_->Textures().Add("Split", "split.bmp", split);
  const std::int32_t id = engine_->Globals().TextureIdByName("Split");
  // One repeat up a wall that fills the view from y -10 to 10 at distance 10.
  scene_->CreateMeshGroup("W").AddWallPanel(id, -20, -10, 20, -10, 20, -10, 1, 1, true, 0);
  camera_->SetPosition(0, 0, 0);
  camera_->LookAt(0, 0, -10);
  int w = 0, h = 0;
  const auto px = Frame(w, h);
  EXPECT_GT(At(px, w, 80, 30)[0], 200);  // upper part of the view: the picture's top
  EXPECT_LT(At(px, w, 80, 90)[0], 55);   // near the wall's foot: the picture's foot
}

TEST_F(ViewFixture, ScreenshotIsTheViewAsA24BitBmp) {
  const std::int32_t red = engine_->Globals().TextureIdByName("Red");
  const std::int32_t blue = engine_->Globals().TextureIdByName("Blue");
  MeshGroup& g = scene_->CreateMeshGroup("W");
  g.AddWallPanel(red, -100, -10, 100, -10, 100, 0, 1, 1, true, 0);    // upper half
  g.AddWallPanel(blue, -100, -10, 100, -10, 100, -100, 1, 1, true, 0);  // lower half
  camera_->SetPosition(0, 0, 0);
  camera_->LookAt(0, 0, -10);
  // As the frame loop does it: a frame shown, then the next one cleared, then F1 before that
  // frame is drawn. The screenshot is the picture on the screen.
  backend_.ClearFrame();
  scene_->RenderAll(true);
  backend_.PresentFrame();
  backend_.ClearFrame();
  const std::string path = ::testing::TempDir() + "engine_gl_test_shot.bmp";
  backend_.SaveScreenshot(path);
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(bytes.size(), 54u + 160u * 3u * 120u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[28], 24);
  // Bottom-up rows, BGR: the first row is the view's foot (blue), the last its top (red).
  EXPECT_EQ(bytes[54 + 80 * 3], 255);
  EXPECT_EQ(bytes[54 + 80 * 3 + 2], 0);
  const std::size_t top = 54 + 119u * 160u * 3u + 80 * 3;
  EXPECT_EQ(bytes[top], 0);
  EXPECT_EQ(bytes[top + 2], 255);
  std::remove(path.c_str());

  EXPECT_THROW(backend_.SaveScreenshot("/nonexistent-folder/shot.bmp"), ScreenshotError);
}

// Standing still costs nothing: the frame on the screen is left there. Any change is drawn.
TEST_F(ViewFixture, UnchangedFrameIsNeitherDrawnNorPresented) {
  const std::int32_t red = engine_->Globals().TextureIdByName("Red");
  scene_->CreateMeshGroup("W").AddWallPanel(red, -100, -10, 100, -10, 200, -100, 1, 1, true, 0);
  camera_->SetPosition(0, 0, 0);
  camera_->LookAt(0, 0, -10);
  auto frame = [&] {
    backend_.ClearFrame();
    scene_->RenderAll(true);
    const bool skipped = backend_.LastFrameStats().skipped;
    backend_.PresentFrame();
    return skipped;
  };
  EXPECT_FALSE(frame());
  EXPECT_TRUE(frame());
  EXPECT_TRUE(frame());
  camera_->Turn(0.01f);
  EXPECT_FALSE(frame());
  EXPECT_TRUE(frame());
  window_->resize(150, 100);  // the window system asks for the view again
  QGuiApplication::processEvents();
  EXPECT_FALSE(frame());
  backend_.SetSkipUnchanged(false);
  EXPECT_FALSE(frame());
  // A screenshot taken before an unchanged frame still shows the view.
  backend_.SetSkipUnchanged(true);
  EXPECT_TRUE(frame());
  backend_.ClearFrame();
  const std::string path = ::testing::TempDir() + "engine_gl_test_still.bmp";
  backend_.SaveScreenshot(path);
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GT(bytes.size(), 54u + 3u);
  EXPECT_EQ(bytes[54 + 2], 255);  // red, in BGR order
  EXPECT_EQ(bytes[54], 0);
  std::remove(path.c_str());
}

TEST_F(ViewFixture, ViewportFollowsTheWindowSize) {
  window_->resize(200, 100);
  QGuiApplication::processEvents();
  int w = 0, h = 0;
  Frame(w, h);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 100);
}

TEST_F(ViewFixture, PanelWithAnUnloadedTextureIsAnError) {
  scene_->CreateMeshGroup("W").AddFloorPanel(99, 0, 0, 1, 1, 0, 1, 1, true, 0);
  backend_.ClearFrame();
  try {
    scene_->RenderAll(true);
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_NE(std::string(e.what()).find("texture id 99"), std::string::npos) << e.what();
  }
}

}  // namespace
