/*
 * Drives one view's frames through OpenGL, with frame_ recording how far the present frame has
 * got. ClearFrame settles whether the view can be drawn at all, Render or DrawFrame fills it, and
 * PresentFrame swaps it to the screen or leaves the old picture standing. The clear is put off
 * until something is really drawn or an empty frame is presented, so an unchanged frame costs no
 * drawing. Whatever makes the shown picture stale, such as a new texture or a resized window,
 * invalidates the frame builder's record of it.
 */
#include "engine/gl/GlBackend.h"

#include <QOpenGLFunctions_3_3_Core>

#include "engine/BmpWriter.h"
#include "engine/RuntimeError.h"
#include "engine/ScreenshotError.h"
#include "engine/TextureTable.h"
#include "engine/gl/GlErrorText.h"
#include "engine/gl/GlReadback.h"
#include "engine/images/ImageLoader.h"
#include "engine/images/Mipmaps.h"

// The callback reaches into frames_, which is declared before context_ and so is built before it
// and destroyed after it; keep that order.
GlBackend::GlBackend() : context_([this] { frames_.Invalidate(); }) {}

GlBackend::~GlBackend() = default;

bool GlBackend::SelectDevice() {
  context_.Probe();
  return true;
}

void GlBackend::InitWindowed(WindowHandle handle) { InitWindowed(handle, [] {}); }

void GlBackend::InitWindowed(WindowHandle handle, const std::function<void()>& attached) {
  context_.Attach(static_cast<QWindow*>(handle));
  attached();
  QOpenGLFunctions_3_3_Core& gl = context_.Gl();
  submitter_.Create(gl);
  submitter_.PrepareDrawing();
  if (const GLenum error = gl.glGetError(); error != GL_NO_ERROR)
    throw RuntimeError(GlErrorText(error) + " while setting up a " +
                       SizeText(context_.Drawable()) + " view");
}

void GlBackend::ClearFrame() {
  if (!context_.HasWindow())
    throw RuntimeError("OpenGL is not initialised: InitWindowed has not run");
  // The size is refreshed before the context is bound, because MakeCurrent chooses between the
  // window and the offscreen surface by whether the view can be drawn.
  context_.UpdateDrawable();
  context_.MakeCurrent();
  // The clear itself waits for Render, which may find the picture unchanged.
  frame_ = context_.CanDraw() ? FrameState::Cleared : FrameState::Refused;
}

void GlBackend::Clear() { submitter_.Clear(context_.Width(), context_.Height()); }

void GlBackend::EnsureTextures(const TextureTable& textures) {
  if (textures_.Ensure(context_.Gl(), context_.TexStorage(), textures)) frames_.Invalidate();
}

void GlBackend::Render(const Scene& scene, const Camera& camera, const TextureTable& textures) {
  context_.EnsureCurrent();
  EnsureTextures(textures);
  frames_.EnsureGeometry(scene, std::int32_t(textures.Entries().size()));
  // Textures and vertices are uploaded even when the frame is refused, so a view that becomes
  // drawable again finds them ready.
  submitter_.Upload(frames_.Geometry());
  stats_ = {};
  if (frame_ == FrameState::Refused) {
    stats_.refused = true;
    return;
  }
  const FrameDraw& frame = frames_.Build(scene, camera, context_.Width(), context_.Height());
  if (frame.skip) {
    frame_ = FrameState::Skipped;
    stats_.skipped = true;
    return;
  }
  // A picture already drawn into this frame by DrawFrame is kept and drawn over; in any other
  // state the buffer still has to be cleared.
  if (frame_ != FrameState::Drawn) Clear();
  stats_.drawCalls = submitter_.Submit(frame, textures_);
  stats_.panelsDrawn = frame.panels;
  stats_.rangeVertices = frame.rangeVertices;
  frame_ = FrameState::Drawn;
  if (const GLenum error = context_.Gl().glGetError(); error != GL_NO_ERROR)
    throw RuntimeError(GlErrorText(error) + " while drawing a " + SizeText(context_.Drawable()) +
                       " view");
}

void GlBackend::DrawFrame(const FrameDraw& frame, const TextureTable& textures) {
  context_.EnsureCurrent();
  EnsureTextures(textures);
  auto check = [&](std::int32_t id) {
    if (id < 1 || std::size_t(id) > textures_.Count())
      throw RuntimeError("no texture with id " + std::to_string(id) + " to draw with");
  };
  // The ids are checked before the refusal test, so a wrong id is reported even while the view
  // cannot be drawn.
  for (const PanelBatch& batch : frame.batches) check(batch.texture);
  for (const DrawSet& set : frame.sets) check(set.texture);
  if (frame_ == FrameState::Refused) return;
  if (frame_ == FrameState::Cleared) Clear();
  frame_ = FrameState::Drawn;
  frames_.Invalidate();  // the view no longer shows the scene
  submitter_.Submit(frame, textures_);
}

void GlBackend::PresentFrame() {
  if (!context_.HasContext())
    throw RuntimeError("OpenGL is not initialised: InitWindowed has not run");
  // Neither kind of frame put anything in the back buffer, so swapping would replace the good
  // picture on the screen with undefined contents.
  if (frame_ == FrameState::Skipped || frame_ == FrameState::Refused) {
    frame_ = FrameState::None;
    return;
  }
  if (frame_ == FrameState::Cleared) Clear();  // nothing was drawn: an empty frame
  context_.EnsureCurrent();
  context_.Swap();
  frames_.Presented(frame_ == FrameState::Drawn);
  frame_ = FrameState::None;
}

std::vector<std::uint8_t> GlBackend::ReadPixels(int& width, int& height) {
  context_.EnsureCurrent();
  if (!context_.CanDraw())
    throw RuntimeError("cannot read a " + SizeText(context_.Drawable()) + " view: " +
                       WhyNotDrawn(context_.Drawable(), context_.Limits()));
  width = context_.Width();
  height = context_.Height();
  return ReadBackColours(context_.Gl(), ViewSize());
}

std::vector<float> GlBackend::ReadDepth(int& width, int& height) {
  context_.EnsureCurrent();
  width = context_.Width();
  height = context_.Height();
  return ReadBackDepths(context_.Gl(), ViewSize());
}

void GlBackend::SaveScreenshot(const std::string& path) {
  // The frame loop asks between clearing a frame and drawing it, when the back buffer holds
  // nothing yet, and the front buffer cannot be read back on every platform. So the last
  // frame drawn is drawn again, as it was seen, read, and cleared away.
  context_.EnsureCurrent();
  if (!context_.CanDraw())
    throw ScreenshotError("cannot save a screenshot of a " + SizeText(context_.Drawable()) +
                          " view: " + WhyNotDrawn(context_.Drawable(), context_.Limits()));
  // A frame drawn but not yet presented is still in the back buffer and is read as it stands.
  // Otherwise the last one is rebuilt, and frame_ is left alone, so a Render that follows still
  // clears and draws as if no screenshot had been taken.
  const bool again = frames_.AnyBuilt() && frame_ != FrameState::Drawn;
  if (again) {
    Clear();
    submitter_.Submit(frames_.RebuildLast(), textures_);
  }
  int width = 0, height = 0;
  const std::vector<std::uint8_t> pixels = ReadPixels(width, height);
  if (again) Clear();
  WriteBmp24(path, width, height, pixels.data());
}

TextureImage GlBackend::LoadImage(const std::string& path) {
  TextureImage image = LoadImageFile(path);
  image.smaller = BuildMipmapLevels(image);
  return image;
}
