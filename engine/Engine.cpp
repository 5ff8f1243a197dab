#include "engine/Engine.h"

#include <filesystem>
#include <optional>
#include <utility>

bool Engine::SelectDevice() { return backend_.SelectDevice(); }

bool Engine::InitWindowed(WindowHandle window, bool, std::int32_t) {
  backend_.InitWindowed(window);
  return true;
}

void Engine::ClearFrame(bool) { backend_.ClearFrame(); }

void Engine::PresentFrame() { backend_.PresentFrame(); }

void Engine::SaveScreenshot(const std::string& path) { backend_.SaveScreenshot(path); }

std::string Engine::Resolve(const std::string& file) const {
  const std::filesystem::path path(file);
  if (searchFolder_.empty() || path.has_parent_path() || path.is_absolute()) return file;
  return (std::filesystem::path(searchFolder_) / path).string();
}

void Engine::PrefetchImages(const std::vector<std::string>& files) {
  std::vector<std::string> paths;
  for (const std::string& file : files) paths.push_back(Resolve(file));
  prefetch_.Start(std::move(paths), [&backend = backend_](const std::string& path) {
    return backend.LoadImage(path);
  });
}

TextureImage Engine::ReadImage(const std::string& file) {
  const std::string path = Resolve(file);
  if (std::optional<TextureImage> image = prefetch_.Take(path)) return std::move(*image);
  return backend_.LoadImage(path);
}
