#include "engine/Engine.h"

#include <optional>
#include <string_view>
#include <utility>

bool Engine::SelectDevice() { return backend_.SelectDevice(); }

bool Engine::InitWindowed(WindowHandle window, bool, std::int32_t) {
  backend_.InitWindowed(window);
  return true;
}

void Engine::ClearFrame(bool) { backend_.ClearFrame(); }

void Engine::PresentFrame() { backend_.PresentFrame(); }

void Engine::SaveScreenshot(const std::string& path) { backend_.SaveScreenshot(path); }

namespace {
#ifdef _WIN32
constexpr std::string_view kSeparators = "/\\";
constexpr std::string_view kFolderMarks = "/\\:";  // a folder, a root or a drive letter
#else
constexpr std::string_view kSeparators = "/";
constexpr std::string_view kFolderMarks = "/";
#endif
}  // namespace

// Paths are UTF-8 text joined with "/", which Windows takes as well; std::filesystem would read
// a narrow string in the ANSI code page there and join with a backslash.
std::string Engine::Resolve(const std::string& file) const {
  if (searchFolder_.empty() || file.find_first_of(kFolderMarks) != std::string::npos) return file;
  const bool separated = kSeparators.find(searchFolder_.back()) != std::string_view::npos;
  return searchFolder_ + (separated ? "" : "/") + file;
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
