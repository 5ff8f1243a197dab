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
#include "engine/gl/DrawableSize.h"
#include "engine/draw/DrawList.h"
#include "engine/draw/LeftOutPanels.h"
#include "engine/draw/PanelStacks.h"
#include "engine/draw/UnchangedFrame.h"
#include "engine/visibility/ViewMath.h"
#include "engine/visibility/Visibility.h"

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFunctions_3_3_Core;
class MeshGroup;

// The engine's device: OpenGL 3.3 core through Qt, drawing into the 3D view's QWindow.
//
// After the build the panels live in one vertex buffer, uploaded once and ordered by group
// and texture. Each frame the panels that can show are found on the CPU (see Visibility),
// the DrawList says what to draw of them, and this uploads and submits it; each group's
// position is a translation uniform, so the car moves without any upload. With culling off,
// every set is drawn whole. It owns the context, the shaders, the textures and screenshots.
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
  void SetCulling(bool on) {
    culling_ = on;
    unchanged_.Invalidate();
  }
  bool Culling() const { return culling_; }
  // On, with culling on: the culled frame is drawn, and then every panel it left out, making the
  // whole tower with what the culled frame draws drawn exactly as it draws it (LeftOutPanels).
  void SetDrawLeftOut(bool on) {
    drawLeftOut_ = on;
    unchanged_.Invalidate();
  }
  // On (the default): a frame that would show what the screen already shows is neither
  // drawn nor presented. Off: every frame is drawn, as when timing them.
  void SetSkipUnchanged(bool on) { unchanged_.SetEnabled(on); }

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
  const ViewSetup& LastView() const { return unchanged_.LastView(); }
  // What the last frame drawn with culling on found to show, and the parts of panels that
  // alone can show of them (the hits' clip indices point there).
  const std::vector<Visibility::Hit>& LastHits() const { return hits_; }
  const std::vector<Visibility::Clip>& LastClips() const { return visibility_.Clips(); }

 private:
  struct Batch {
    int group;
    std::int32_t textureId;
    GLint first;
    GLsizei count;
  };

  void DrawScene(const ViewSetup& view);
  void ClearBuffers();
  void MakeCurrent();
  // The view's drawable as it stands, and whether it can be drawn.
  void UpdateDrawable();
  void CheckFramebuffer();
  void LoadShaders();
  void EnsureGeometry(const Scene& scene, const TextureTable& textures);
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

  std::vector<std::size_t> builtCounts_;  // panels per group when the buffer was made
  std::vector<Batch> batches_;
  PanelLayout layout_;
  std::vector<PanelStacks> stacks_;  // per group
  std::vector<Visibility::Group> visGroups_;
  Visibility visibility_;
  std::vector<Visibility::Hit> hits_;
  DrawList drawList_;
  LeftOutPanels leftOut_;
  bool culling_ = true;
  bool drawLeftOut_ = false;
  class ExposeWatcher;
  std::unique_ptr<ExposeWatcher> watcher_;
  QPointer<QWindow> watchedWindow_;  // the window may go first
  enum class FrameState { None, Cleared, Skipped, Drawn, Refused };
  FrameState frame_ = FrameState::None;
  UnchangedFrame unchanged_;
  Stats stats_;
};
