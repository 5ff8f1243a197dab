#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "engine/Backend.h"

// The engine with no window and no OpenGL: the scene, groups, camera and keyboard work as
// ever, frames cost nothing, and pictures are not read. Tests and the headless runner use it.
class HeadlessBackend : public Backend {
 public:
  bool SelectDevice() override { return true; }
  void InitWindowed(WindowHandle) override {}
  void ClearFrame() override {}
  void Render(const Scene&, const Camera&, const TextureTable&) override { ++framesRendered_; }
  void PresentFrame() override {}
  void SaveScreenshot(const std::string& path) override { screenshots_.push_back(path); }
  // The picture is not read: a 1 x 1 white texture stands for it.
  TextureImage LoadImage(const std::string& path) override;
  KeyboardState& Keyboard() override { return keyboard_; }

  long FramesRendered() const { return framesRendered_; }
  const std::vector<std::string>& Screenshots() const { return screenshots_; }
  const std::vector<std::string>& ImagesRequested() const { return images_; }

 private:
  KeyboardState keyboard_;
  long framesRendered_ = 0;
  std::vector<std::string> screenshots_;
  std::mutex imagesMutex_;  // pictures may be read ahead on threads of their own
  std::vector<std::string> images_;
};
