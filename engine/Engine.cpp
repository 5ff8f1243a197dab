#include "engine/Engine.h"

#include <filesystem>

Boolean Engine::SelectDevice() { return backend_.SelectDevice() ? BoolTrue : BoolFalse; }

Boolean Engine::InitWindowed(WindowHandle window, Boolean, Long) {
  backend_.InitWindowed(window);
  return BoolTrue;
}

void Engine::ClearFrame(Boolean) { backend_.ClearFrame(); }

void Engine::PresentFrame() { backend_.PresentFrame(); }

void Engine::SaveScreenshot(const std::string& path) {
  // The key handling asks between the clear and the render, when the frame holds nothing yet:
  // the view is drawn first so the file shows what the user sees, then cleared again so the
  // frame goes on as if nothing had happened.
  const bool drawn = scene_ != nullptr && camera_ != nullptr;
  if (drawn) backend_.Render(*scene_, *camera_, textures_);
  backend_.SaveScreenshot(path);
  if (drawn) backend_.ClearFrame();
}

std::string Engine::Resolve(const std::string& file) const {
  const std::filesystem::path path(file);
  if (searchFolder_.empty() || path.has_parent_path() || path.is_absolute()) return file;
  return (std::filesystem::path(searchFolder_) / path).string();
}
