#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/frame/FrameBuilder.h"
#include "engine/frame/FrameDraw.h"

// The engine with no window and no OpenGL: the scene, groups, camera and keyboard work as
// ever, and pictures are not read. Tests and the headless runner use it.
//
// Frames cost nothing unless it is given a view size: then each frame is built as the OpenGL
// device builds it for a view of that many pixels (the same frame builder: the culling, the
// draw list, the unchanged frame skipped), and only the drawing is left out.
class HeadlessBackend : public Backend {
 public:
  bool SelectDevice() override { return true; }
  void InitWindowed(WindowHandle) override {}
  void ClearFrame() override { frame_ = FrameState::Cleared; }
  void Render(const Scene& scene, const Camera& camera, const TextureTable& textures) override;
  void PresentFrame() override;
  void SaveScreenshot(const std::string& path) override { screenshots_.push_back(path); }
  // The picture is not read: a 1 x 1 white texture stands for it.
  TextureImage LoadImage(const std::string& path) override;
  KeyboardState& Keyboard() override { return keyboard_; }

  // Frames from now on are built for a view of `width` x `height` pixels, both at least 1.
  void SetViewSize(int width, int height);
  // The builder, to turn culling or the skipping of unchanged frames off.
  FrameBuilder& Frames() { return frames_; }
  // The draw data of the last frame built; empty before any frame was built.
  const FrameDraw& LastFrame() const { return frames_.LastFrame(); }

  long FramesRendered() const { return framesRendered_; }
  const std::vector<std::string>& Screenshots() const { return screenshots_; }
  const std::vector<std::string>& ImagesRequested() const { return images_; }

 private:
  KeyboardState keyboard_;
  long framesRendered_ = 0;
  int viewWidth_ = 0, viewHeight_ = 0;  // 0: frames are not built
  FrameBuilder frames_;
  enum class FrameState { None, Cleared, Skipped, Built };
  FrameState frame_ = FrameState::None;
  std::vector<std::string> screenshots_;
  std::mutex imagesMutex_;  // pictures may be read ahead on threads of their own
  std::vector<std::string> images_;
};
