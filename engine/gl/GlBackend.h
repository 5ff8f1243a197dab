#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/frame/FrameBuilder.h"
#include "engine/frame/FrameDraw.h"
#include "engine/gl/DrawableSize.h"
#include "engine/gl/GlContext.h"
#include "engine/gl/GlSubmitter.h"
#include "engine/gl/GlTextures.h"
#include "engine/visibility/ViewMath.h"

// The engine's device: OpenGL 3.3 core through Qt, drawing into the 3D view's QWindow.
//
// The frame builder lays the panels out as vertex data and works out each frame's draw data;
// this uploads the vertices once into one buffer and submits each frame as the draw data says.
// Each group's position is a translation uniform, so the car moves without any upload. Its
// parts: the context and its surfaces (GlContext), the textures (GlTextures), the submission
// (GlSubmitter) and the read-back (GlReadback).
class GlBackend : public Backend {
 public:
  GlBackend();
  ~GlBackend() override;
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  bool SelectDevice() override;
  // `window` is the QWindow* of the 3D view, created with ViewSurfaceFormat().
  void InitWindowed(WindowHandle window) override;
  void InitWindowed(WindowHandle window, const std::function<void()>& attached) override;
  void ClearFrame() override;
  void Render(const Scene& scene, const Camera& camera, const TextureTable& textures) override;
  void PresentFrame() override;
  void SaveScreenshot(const std::string& path) override;
  TextureImage LoadImage(const std::string& path) override;
  KeyboardState& Keyboard() override { return keyboard_; }

  // Off: draw every panel, for comparison with the culled picture.
  void SetCulling(bool on) { frames_.SetCulling(on); }
  bool Culling() const { return frames_.Culling(); }
  // On, with culling on: the culled frame is drawn, and then every panel it left out, making the
  // whole tower with what the culled frame draws drawn exactly as it draws it (LeftOutPanels).
  void SetDrawLeftOut(bool on) { frames_.SetDrawLeftOut(on); }
  // On (the default): a frame that would show what the screen already shows is neither
  // drawn nor presented. Off: every frame is drawn, as when timing them.
  void SetSkipUnchanged(bool on) { frames_.SetSkipUnchanged(on); }

  // The largest drawable the driver can draw; known once InitWindowed has run.
  DrawableLimits Limits() const { return context_.Limits(); }

  // The view's pixels as they stand in the back buffer: RGB rows from top to bottom.
  std::vector<std::uint8_t> ReadPixels(int& width, int& height);
  // The depth buffer beside it: window depths from 0 (near plane) to 1 (far plane, or
  // nothing drawn), rows from top to bottom.
  std::vector<float> ReadDepth(int& width, int& height);

  // Draws a frame built elsewhere, not the scene's (a yardstick, a test picture), into the
  // frame cleared last, with the textures of `textures`; the view then no longer shows the
  // scene. Each texture id it uses must be one of the table's.
  void DrawFrame(const FrameDraw& frame, const TextureTable& textures);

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
  void Clear();
  void EnsureTextures(const TextureTable& textures);
  // The view's size in pixels as the context last found it.
  DrawableSize ViewSize() const { return {context_.Width(), context_.Height()}; }

  KeyboardState keyboard_;
  FrameBuilder frames_;
  GlContext context_;
  GlTextures textures_;
  GlSubmitter submitter_;
  enum class FrameState { None, Cleared, Skipped, Drawn, Refused };
  FrameState frame_ = FrameState::None;
  Stats stats_;
};
