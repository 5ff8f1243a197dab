#pragma once
#include <emscripten/html5_webgl.h>

#include <string>

#include "engine/Backend.h"
#include "engine/frame/FrameBuilder.h"
#include "engine/webgl/WebGlSubmitter.h"
#include "engine/webgl/WebGlTextures.h"

// The engine's device in a browser: WebGL 2 on the page's canvas. The frame builder works out
// each frame's draw data, as for the desktop device; this uploads and submits it. The window
// handle is the canvas's CSS selector (a const char*). The pictures are the page's, decoded by
// the browser before the program started.
class WebGlBackend : public Backend {
 public:
  bool SelectDevice() override;
  void InitWindowed(WindowHandle window) override;
  void ClearFrame() override;
  void Render(const Scene& scene, const Camera& camera, const TextureTable& textures) override;
  void PresentFrame() override;
  void SaveScreenshot(const std::string& path) override;
  TextureImage LoadImage(const std::string& path) override;
  KeyboardState& Keyboard() override { return keyboard_; }

  int PanelsDrawn() const { return panelsDrawn_; }
  // On: every frame is drawn (a still one too), waited for, and its time from the start of
  // drawing to its end printed to the console as "frame_ms N", N in milliseconds.
  void SetTiming(bool on) {
    timing_ = on;
    frames_.SetSkipUnchanged(!on);
  }

 private:
  void Clear();
  std::vector<std::uint8_t> ReadPixels(int& width, int& height);

  KeyboardState keyboard_;
  std::string canvas_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  int width_ = 0, height_ = 0;
  WebGlSubmitter submitter_;
  WebGlTextures textures_;
  FrameBuilder frames_;
  enum class FrameState { None, Cleared, Skipped, Drawn };
  FrameState frame_ = FrameState::None;
  int panelsDrawn_ = 0;
  bool presentedAny_ = false;
  bool timing_ = false;
};
