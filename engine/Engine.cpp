#include "engine/Engine.h"

#include <filesystem>

Boolean Engine::SelectDevice() { return backend_.SelectDevice() ? BoolTrue : BoolFalse; }

Boolean Engine::InitWindowed(WindowHandle window, Boolean, Long) {
  backend_.InitWindowed(window);
  return BoolTrue;
}

void Engine::ClearFrame(Boolean) { backend_.ClearFrame(); }

void Engine::PresentFrame() { backend_.PresentFrame(); }

void Engine::SaveScreenshot(const std::string& path) { backend_.SaveScreenshot(path); }

std::string Engine::Resolve(const std::string& file) const {
  const std::filesystem::path path(file);
  if (searchFolder_.empty() || path.has_parent_path() || path.is_absolute()) return file;
  return (std::filesystem::path(searchFolder_) / path).string();
}
