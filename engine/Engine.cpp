#include "engine/Engine.h"

#include "engine/RuntimeError.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <string_view>
#include <utility>

bool Engine::SelectDevice() { return backend_.SelectDevice(); }

bool Engine::InitWindowed(WindowHandle window, bool, std::int32_t) {
  backend_.InitWindowed(window, [this] {
    initialised_ = true;
    StartPrefetch();
  });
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

// Paths are UTF-8 text joined with "/", which Windows takes as well; std::filesystem would read
// a narrow string in the ANSI code page there and join with a backslash.
std::string Join(const std::string& folder, const std::string& file) {
  if (folder.empty()) return file;
  const bool separated = kSeparators.find(folder.back()) != std::string_view::npos;
  return folder + (separated ? "" : "/") + file;
}

bool IsBareName(const std::string& file) {
  return file.find_first_of(kFolderMarks) == std::string::npos;
}

// Given as UTF-8 on every platform, as the paths are.
bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(std::u8string(path.begin(), path.end())),
                                 error);
}
}  // namespace

std::optional<std::string> Engine::Find(const std::string& file) const {
  if (searchFolders_.empty() || !IsBareName(file)) return file;
  // One folder is taken as it is: the backend says what reading from it finds.
  if (searchFolders_.size() == 1) return Join(searchFolders_.front(), file);
  for (const std::string& folder : searchFolders_)
    if (std::string path = Join(folder, file); FileExists(path)) return path;
  return std::nullopt;
}

std::string Engine::Resolve(const std::string& file) const {
  std::optional<std::string> path = Find(file);
  return path ? *path : Join(searchFolders_.front(), file);
}

void Engine::PrefetchImages(const std::vector<std::string>& files) {
  // One that no folder holds is not read ahead: loading it says so.
  for (const std::string& file : files)
    if (std::optional<std::string> path = Find(file)) toPrefetch_.push_back(std::move(*path));
  if (initialised_) StartPrefetch();
}

void Engine::StartPrefetch() {
  if (toPrefetch_.empty()) return;
  prefetch_.Start(std::exchange(toPrefetch_, {}), [&backend = backend_](const std::string& path) {
    return backend.LoadImage(path);
  });
}

TextureImage Engine::ReadImage(const std::string& file) {
  const std::optional<std::string> found = Find(file);
  if (!found) {
    std::string folders;
    for (const std::string& folder : searchFolders_)
      folders += (folders.empty() ? "\"" : " or \"") + folder + "\"";
    throw RuntimeError("cannot read texture file \"" + file + "\": no such file in " + folders);
  }
  const std::string& path = *found;
  StartPrefetch();
  if (std::optional<TextureImage> image = prefetch_.Take(path)) return std::move(*image);
  return backend_.LoadImage(path);
}
