/*
 * Notes the requested path under the lock and returns one opaque white texel.
 */
#include "engine/headless/HeadlessBackend.h"

TextureImage HeadlessBackend::LoadImage(const std::string& path) {
  std::lock_guard<std::mutex> lock(imagesMutex_);
  images_.push_back(path);
  return TextureImage{1, 1, {255, 255, 255, 255}, {}};
}
