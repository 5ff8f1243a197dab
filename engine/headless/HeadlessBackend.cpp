/*
 * Takes a scene through frame building with no drawing of its own: Render builds a frame and keeps
 * the outcome in frame_, which PresentFrame reports to frames_ and then clears.
 */
#include "engine/headless/HeadlessBackend.h"

#include <cstdint>
#include <string>

#include "engine/RuntimeError.h"
#include "engine/TextureTable.h"

void HeadlessBackend::Render(const Scene& scene, const Camera& camera,
                             const TextureTable& textures) {
  ++framesRendered_;
  // Testing the width is enough, since SetViewSize stores both sizes together; the call has
  // already been counted.
  if (viewWidth_ <= 0) return;
  frames_.EnsureGeometry(scene, std::int32_t(textures.Entries().size()));
  frame_ = frames_.Build(scene, camera, viewWidth_, viewHeight_).skip ? FrameState::Skipped
                                                                      : FrameState::Built;
}

void HeadlessBackend::PresentFrame() {
  // As on a screen: what a skipped frame leaves there is the last frame presented.
  if (frame_ != FrameState::Skipped) frames_.Presented(frame_ == FrameState::Built);
  // A second present with no Render between reports false, not the same frame again.
  frame_ = FrameState::None;
}

void HeadlessBackend::SetViewSize(int width, int height) {
  // Thrown before anything is stored, so a refused 0 x 600 leaves the previous size in force.
  if (width < 1 || height < 1)
    throw RuntimeError("a headless view of " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels has no pixels to build frames for");
  viewWidth_ = width;
  viewHeight_ = height;
  frames_.Invalidate();
}

TextureImage HeadlessBackend::LoadImage(const std::string& path) {
  // Keeps the list whole when images load on several threads; the path is recorded, not opened.
  std::lock_guard<std::mutex> lock(imagesMutex_);
  images_.push_back(path);
  return TextureImage{1, 1, {255, 255, 255, 255}, {}};
}
