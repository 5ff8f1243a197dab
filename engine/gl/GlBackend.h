#pragma once
#include <QPointer>
#include <QWindow>
#include <QtGui/qopengl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/frame/FrameBuilder.h"
#include "engine/frame/FrameDraw.h"
#include "engine/gl/DrawableSize.h"
#include "engine/visibility/ViewMath.h"

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFunctions_3_3_Core;
class MeshGroup;

// The engine's device: OpenGL 3.3 core through Qt, drawing into the 3D view's QWindow.
//
// The frame builder lays the panels out as vertex data and works out each frame's draw data;
// this uploads the vertices once into one buffer and submits each frame as the draw data says.
// Each group's position is a translation uniform, so the car moves without any upload. It owns
// the context, the shaders, the textures and screenshots.
class GlBackend : public Backend {
 public:
  GlBackend();
  ~GlBackend() override;
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  bool SelectDevice() override;
  // `window` is the QWindow* of the 3D view, created with ViewSurfaceFormat().
  void InitWindowed(WindowHandle window) override;
  void ClearFrame() override;
  void Render(const Scene& scene, const Camera& camera, const TextureTable& textures) override;
  void PresentFrame() override;
  void SaveScreenshot(const std::string& path) override;
  TextureImage LoadImage(const std::string& path) override;
  KeyboardState& Keyboard() override { return keyboard_; }

  // Off: draw every panel, for comparison with the culled picture.
  void SetCulling(bool on) { frames_.SetCulling(on); }
  bool Culling() const { return frames_.Culling(); }
  // On (the default): a frame that would show what the screen already shows is neither
  // drawn nor presented. Off: every frame is drawn, as when timing them.
  void SetSkipUnchanged(bool on) { frames_.SetSkipUnchanged(on); }

  // The largest drawable the driver can draw; known once InitWindowed has run.
  DrawableLimits Limits() const { return limits_; }

  // The view's pixels as they stand in the back buffer: RGB rows from top to bottom.
  std::vector<std::uint8_t> ReadPixels(int& width, int& height);
  // The depth buffer beside it: window depths from 0 (near plane) to 1 (far plane, or
  // nothing drawn), rows from top to bottom.
  std::vector<float> ReadDepth(int& width, int& height);

  // A frame's worth of the simplest work: one textured quad over the whole view, with the
  // panels' shader, filtering and depth test. The yardstick for what a frame should cost.
  void RenderFillQuad(const TextureTable& textures, std::int32_t textureId, float repeats);

  struct Stats {
    int panelsDrawn = 0;
    int drawCalls = 0;
    long rangeVertices = 0;  // vertices in the ranges drawn, hidden gap panels included
    bool skipped = false;    // the frame was the one on the screen already
    bool refused = false;    // the view had no pixels or more than the driver can draw
  };
  const Stats& LastFrameStats() const { return stats_; }
  // The view and projection of the last frame drawn.
  const ViewSetup& LastView() const { return frames_.LastView(); }
  // The draw data of the last frame rendered: what was found to show, and what was drawn.
  const FrameDraw& LastFrame() const { return frames_.LastFrame(); }

 private:
  void Submit(const FrameDraw& frame);
  void ClearBuffers();
  void MakeCurrent();
  // The view's drawable as it stands, and whether it can be drawn.
  void UpdateDrawable();
  void CheckFramebuffer();
  void LoadShaders();
  // Uploads the builder's geometry when it is not the one in the buffer.
  void UploadGeometry();
  void EnsureTextures(const TextureTable& textures);
  void UseProgram(const ViewSetup& view);
  void BindTexture(std::int32_t textureId);
  void SetOffset(const std::array<double, 3>& offset);
  KeyboardState keyboard_;
  QWindow* window_ = nullptr;
  std::unique_ptr<QOpenGLContext> context_;
  QOpenGLFunctions_3_3_Core* gl_ = nullptr;
  using TexStorage2D = void (*)(GLenum, GLsizei, GLenum, GLsizei, GLsizei);
  TexStorage2D texStorage2D_ = nullptr;  // glTexStorage2D, where the driver has it
  int viewWidth_ = 1, viewHeight_ = 1;
  // Where the context is current while the view cannot be drawn: making it current on a
  // drawable beyond the driver's limits, or with no pixels, already has the driver allocate it.
  std::unique_ptr<QOffscreenSurface> offscreen_;
  DrawableLimits limits_;
  DrawableSize drawable_;
  bool canDraw_ = false;

  GLuint program_ = 0, vao_ = 0, vbo_ = 0, fillVao_ = 0, fillVbo_ = 0;
  GLuint streamVao_ = 0, streamVbo_ = 0;  // the frame's joined stacks and cut panels
  float fillRepeats_ = -1;
  GLint viewProjLocation_ = -1, offsetLocation_ = -1, samplerLocation_ = -1;

  struct UploadedTexture {
    GLuint name = 0;
    const std::uint8_t* data = nullptr;
    int width = 0, height = 0;
  };
  std::vector<UploadedTexture> textures_;  // by texture id - 1

  FrameBuilder frames_;
  std::uint32_t uploadedGeneration_ = 0;  // of the geometry in the panel buffer
  class ExposeWatcher;
  std::unique_ptr<ExposeWatcher> watcher_;
  QPointer<QWindow> watchedWindow_;  // the window may go first
  enum class FrameState { None, Cleared, Skipped, Drawn, Refused };
  FrameState frame_ = FrameState::None;
  Stats stats_;
};
