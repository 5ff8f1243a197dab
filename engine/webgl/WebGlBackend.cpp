#include "engine/webgl/WebGlBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <GLES3/gl3.h>

#include "engine/BmpWriter.h"
#include "engine/RuntimeError.h"
#include "engine/ScreenshotError.h"
#include "engine/TextureTable.h"
#include "engine/webgl/PagePictures.h"

// Offers the file at `path` (in the program's memory file system) to the user as a download
// under its own name.
EM_JS(void, ascentor_offer_download, (const char* path), {
  const name = UTF8ToString(path);
  const bytes = FS.readFile(name);
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], {type: "image/bmp"}));
  link.download = name.substring(name.lastIndexOf("/") + 1);
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
});

bool WebGlBackend::SelectDevice() {
  // A WebGL 2 context can be had where the browser offers one; asked for on a throwaway canvas.
  return EM_ASM_INT({
    try {
      return document.createElement("canvas").getContext("webgl2") ? 1 : 0;
    } catch (e) {
      return 0;
    }
  }) != 0;
}

void WebGlBackend::InitWindowed(WindowHandle window) {
  canvas_ = static_cast<const char*>(window);
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = true;
  attributes.stencil = false;
  attributes.antialias = false;
  attributes.preserveDrawingBuffer = false;
  context_ = emscripten_webgl_create_context(canvas_.c_str(), &attributes);
  if (context_ <= 0)
    throw RuntimeError("the browser gives no WebGL 2 context for the view (" +
                       std::to_string(context_) + ")");
  emscripten_webgl_make_context_current(context_);
  emscripten_webgl_get_drawing_buffer_size(context_, &width_, &height_);
  submitter_.Create();
  if (const GLenum error = glGetError(); error != GL_NO_ERROR)
    throw RuntimeError("WebGL error " + std::to_string(error) + " while setting up the view");
}

void WebGlBackend::ClearFrame() {
  if (!context_) throw RuntimeError("WebGL is not initialised: InitWindowed has not run");
  emscripten_webgl_get_drawing_buffer_size(context_, &width_, &height_);
  // The clear itself waits for Render, which may find the picture unchanged.
  frame_ = FrameState::Cleared;
}

void WebGlBackend::Clear() { submitter_.Clear(width_, height_); }

void WebGlBackend::Render(const Scene& scene, const Camera& camera, const TextureTable& textures) {
  const double start = timing_ ? emscripten_get_now() : 0.0;
  if (textures_.Ensure(textures)) frames_.Invalidate();
  frames_.EnsureGeometry(scene, std::int32_t(textures.Entries().size()));
  submitter_.Upload(frames_.Geometry());
  const FrameDraw& frame = frames_.Build(scene, camera, width_, height_);
  if (frame.skip) {
    frame_ = FrameState::Skipped;
    return;
  }
  if (frame_ != FrameState::Drawn) Clear();
  submitter_.Submit(frame, textures_);
  panelsDrawn_ = frame.panels;
  frame_ = FrameState::Drawn;
  if (const GLenum error = glGetError(); error != GL_NO_ERROR)
    throw RuntimeError("WebGL error " + std::to_string(error) + " while drawing the view");
  if (timing_) {
    glFinish();
    EM_ASM({ console.log("frame_ms " + $0.toFixed(3)); }, emscripten_get_now() - start);
  }
}

void WebGlBackend::PresentFrame() {
  if (!context_) throw RuntimeError("WebGL is not initialised: InitWindowed has not run");
  // A skipped frame leaves the canvas as it is: the browser shows the last picture drawn.
  if (frame_ == FrameState::Skipped) {
    frame_ = FrameState::None;
    return;
  }
  if (frame_ == FrameState::Cleared) Clear();  // nothing was drawn: an empty frame
  // The progress lines printed over the view go once the engine draws into it.
  if (!presentedAny_) EM_ASM({ if (Module.page) Module.page.viewDrawn(); });
  presentedAny_ = true;
  // The browser shows what was drawn once the page next yields to it.
  frames_.Presented(frame_ == FrameState::Drawn);
  frame_ = FrameState::None;
}

std::vector<std::uint8_t> WebGlBackend::ReadPixels(int& width, int& height) {
  width = width_;
  height = height_;
  std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // WebGL reads rows from the bottom up; the picture goes top down, three bytes a pixel.
  std::vector<std::uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c)
        rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3 + std::size_t(c)] =
            rgba[(std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x)) * 4 + std::size_t(c)];
  return rgb;
}

void WebGlBackend::SaveScreenshot(const std::string& path) {
  if (!context_) throw ScreenshotError("cannot save a screenshot: WebGL is not initialised");
  // Asked for between a frame's clear and its drawing: the last frame drawn is drawn again,
  // as it was seen, read, and cleared away.
  const bool again = frames_.AnyBuilt() && frame_ != FrameState::Drawn;
  if (again) {
    Clear();
    submitter_.Submit(frames_.RebuildLast(), textures_);
  }
  int width = 0, height = 0;
  const std::vector<std::uint8_t> pixels = ReadPixels(width, height);
  if (again) Clear();
  WriteBmp24(path, width, height, pixels.data());
  ascentor_offer_download(path.c_str());
}

TextureImage WebGlBackend::LoadImage(const std::string& path) { return TakePagePicture(path); }
