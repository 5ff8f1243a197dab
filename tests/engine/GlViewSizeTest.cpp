// The 3D view at sizes a window manager or a user can give it: drawn where the driver can draw
// it, with the window's pixels on the screen the same as a screenshot's, and refused without
// harm where it cannot.
#include <QExposeEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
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

// What the window shows on the screen, as the X server holds it.
QImage WindowPixels(QWindow& window) {
  return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB888);
}

// A red wall over the upper half of the view and a blue one over the lower half: a picture
// drawn upside down, shifted or left in a buffer of the wrong size does not match.
class ViewSizeFixture : public ::testing::Test {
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
    engine_->Textures().Add("Blue", "blue.bmp", Solid(0, 0, 255));
    const std::int32_t red = engine_->Globals().TextureIdByName("Red");
    const std::int32_t blue = engine_->Globals().TextureIdByName("Blue");
    MeshGroup& g = scene_->CreateMeshGroup("W");
    g.AddWallPanel(red, -1000, -10, 1000, -10, 1000, 0, 1, 1, true, 0);
    g.AddWallPanel(blue, -1000, -10, 1000, -10, 1000, -1000, 1, 1, true, 0);
    camera_->SetPosition(0, 0, 0);
    camera_->LookAt(0, 0, -10);
  }

  static void Pump() {
    QGuiApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  // Resizes as a window manager that ignores the window's maximum would (Qt's largest size
  // is 2^24 - 1), and waits for the
  // X server's answer.
  void ResizeTo(int width, int height) {
    window_->setMaximumSize(QSize((1 << 24) - 1, (1 << 24) - 1));
    window_->resize(width, height);
    for (int i = 0; i < 400 && window_->size() != QSize(width, height); ++i) Pump();
    ASSERT_EQ(window_->size(), QSize(width, height));
    for (int i = 0; i < 10; ++i) Pump();
  }

  // One frame as the frame loop runs it; whether it was refused.
  bool Frame() {
    backend_.ClearFrame();
    scene_->RenderAll(true);
    const bool refused = backend_.LastFrameStats().refused;
    backend_.PresentFrame();
    return refused;
  }

  // F1 as the frame loop takes it, after the clear of the next frame: the picture written.
  QImage Screenshot() {
    const std::string path = ::testing::TempDir() + "engine_gl_view_size.bmp";
    backend_.ClearFrame();
    backend_.SaveScreenshot(path);
    scene_->RenderAll(true);
    backend_.PresentFrame();
    QImage shot(QString::fromStdString(path));
    std::remove(path.c_str());
    return shot.convertToFormat(QImage::Format_RGB888);
  }

  void ExpectWindowShowsTheScreenshot() {
    for (int i = 0; i < 10; ++i) Pump();
    const QImage shot = Screenshot();
    const QImage shown = WindowPixels(*window_);
    ASSERT_EQ(shot.size(), window_->size());
    ASSERT_EQ(shown.size(), shot.size());
    EXPECT_EQ(shown, shot);
    const QColor top = shot.pixelColor(shot.width() / 2, 0);
    const QColor foot = shot.pixelColor(shot.width() / 2, shot.height() - 1);
    if (shot.height() > 1) {
      EXPECT_EQ(top, QColor(255, 0, 0));
      EXPECT_EQ(foot, QColor(0, 0, 255));
    } else {  // the one row lies on the line between the walls
      EXPECT_TRUE(top == QColor(255, 0, 0) || top == QColor(0, 0, 255)) << top.name().toStdString();
    }
  }

  GlBackend backend_;
  std::unique_ptr<QWindow> window_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Camera> camera_;
};

TEST_F(ViewSizeFixture, WindowMaximumComesFromTheDriversLimits) {
  const DrawableLimits limits = backend_.Limits();
  ASSERT_GT(limits.maxWidth, 0);
  ASSERT_GT(limits.maxHeight, 0);
  const qreal ratio = window_->devicePixelRatio();
  EXPECT_EQ(window_->maximumSize(), QSize(int(limits.maxWidth / ratio), int(limits.maxHeight / ratio)));
}

// The frame after F1 and a resize lands on the screen at the new size, as the screenshot has it,
// not in a buffer of the size before (which leaves the screen showing only the sky colour).
TEST_F(ViewSizeFixture, ResizeAfterAScreenshotIsDrawnOnTheScreen) {
  EXPECT_FALSE(Frame());
  Screenshot();
  ResizeTo(100, 80);
  EXPECT_FALSE(Frame());
  ExpectWindowShowsTheScreenshot();
}

// Whatever the window system may have lost of the picture has it drawn again, though the
// camera stands still: an expose, a move to another screen (perhaps of another scale), a
// native window made anew.
TEST_F(ViewSizeFixture, WindowEventsThatLoseThePictureHaveItDrawnAgain) {
  auto skipped = [&] {
    backend_.ClearFrame();
    scene_->RenderAll(true);
    const bool skip = backend_.LastFrameStats().skipped;
    backend_.PresentFrame();
    return skip;
  };
  EXPECT_FALSE(skipped());
  EXPECT_TRUE(skipped());
  QExposeEvent expose(QRegion(0, 0, 160, 120));
  QCoreApplication::sendEvent(window_.get(), &expose);
  EXPECT_FALSE(skipped());
  EXPECT_TRUE(skipped());
  QEvent screenChange(QEvent::ScreenChangeInternal);
  QCoreApplication::sendEvent(window_.get(), &screenChange);
  EXPECT_FALSE(skipped());
  EXPECT_TRUE(skipped());
  QPlatformSurfaceEvent created(QPlatformSurfaceEvent::SurfaceCreated);
  QCoreApplication::sendEvent(window_.get(), &created);
  EXPECT_FALSE(skipped());
  EXPECT_TRUE(skipped());
}

struct SizeCase {
  const char* name;
  int width, height;  // 0: the driver's maximum plus one
  bool drawn;
};

const SizeCase kSizes[] = {
    {"OnePixel", 1, 1, true},
    {"SmallAfterF1", 300, 200, true},
    {"DriverMaximumPlusOne", 0, 200, false},
    {"Huge", 24000, 24000, false},
    {"LargestXWindow", 32767, 32767, false},
};

class ViewSizeTest : public ViewSizeFixture, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ViewSizeTest, DrawnWhereTheDriverCanOtherwiseRefused) {
  const SizeCase& c = GetParam();
  EXPECT_FALSE(Frame());
  Screenshot();
  const int width = c.width ? c.width : backend_.Limits().maxWidth + 1;
  ResizeTo(width, c.height);
  EXPECT_EQ(Frame(), !c.drawn);
  if (c.drawn) {
    ExpectWindowShowsTheScreenshot();
  } else {
    // Nothing is drawn, and F1 says why instead of failing the program.
    EXPECT_TRUE(Frame());
    try {
      Screenshot();
      ADD_FAILURE() << "a screenshot of a view that is not drawn";
    } catch (const ScreenshotError& e) {
      EXPECT_NE(std::string(e.what()).find("OpenGL draws at most"), std::string::npos) << e.what();
    }
  }
  // Back to a size that can be drawn, the view is drawn again at once.
  ResizeTo(160, 120);
  EXPECT_FALSE(Frame());
  ExpectWindowShowsTheScreenshot();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ViewSizeTest, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
