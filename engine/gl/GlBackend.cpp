#include "engine/gl/GlBackend.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QPointer>
#include <QEvent>
#include <QWindow>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <numeric>
#include <utility>

#include "engine/BmpWriter.h"
#include "engine/Camera.h"
#include "engine/RuntimeError.h"
#include "engine/ScreenshotError.h"
#include "engine/Scene.h"
#include "engine/TextureTable.h"
#include "engine/gl/GlErrorText.h"
#include "engine/gl/GlLimits.h"
#include "engine/gl/GlSurfaceFormat.h"
#include "engine/images/ImageLoader.h"
#include "engine/images/Mipmaps.h"
#include "engine/visibility/PanelGeometry.h"

namespace {
// The eye stands a few units from the walls it walks past; a nearer near plane only wastes
// depth precision over the tower's height.
constexpr double kNearDistance = 1.0;
constexpr float kClearColour[3] = {0.55f, 0.70f, 0.85f};

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texCoord;
uniform mat4 viewProj;
uniform vec3 offset;
out vec2 uv;
void main() {
  // The pictures are uploaded top row first, and t counts rows from the first: t = 1 - v puts
  // v = 0 at the picture's foot, as a flipped upload would, without a flipped copy.
  uv = vec2(texCoord.x, 1.0 - texCoord.y);
  gl_Position = viewProj * vec4(position + offset, 1.0);
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec2 uv;
uniform sampler2D picture;
out vec4 colour;
void main() {
  colour = vec4(texture(picture, uv).rgb, 1.0);
}
)";

std::string VersionText(const QSurfaceFormat& f) {
  std::string profile = f.profile() == QSurfaceFormat::CoreProfile            ? "core"
                        : f.profile() == QSurfaceFormat::CompatibilityProfile ? "compatibility"
                                                                              : "no profile";
  return std::to_string(f.majorVersion()) + "." + std::to_string(f.minorVersion()) + " " + profile;
}

bool AtLeast33Core(const QSurfaceFormat& f) {
  return (f.majorVersion() > 3 || (f.majorVersion() == 3 && f.minorVersion() >= 3)) &&
         f.profile() == QSurfaceFormat::CoreProfile;
}

// A context of the view's format, or a RuntimeError that says what it was wanted for.
std::unique_ptr<QOpenGLContext> CreateCoreContext(const std::string& purpose) {
  auto context = std::make_unique<QOpenGLContext>();
  context->setFormat(ViewSurfaceFormat());
  if (!context->create())
    throw RuntimeError("no OpenGL 3.3 core context can be created " + purpose);
  if (!AtLeast33Core(context->format()))
    throw RuntimeError("OpenGL " + VersionText(context->format()) + " is offered " + purpose +
                       ", but OpenGL 3.3 core is needed");
  return context;
}

void SetupPanelAttributes(QOpenGLFunctions_3_3_Core* gl) {
  gl->glEnableVertexAttribArray(0);
  gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PanelVertex),
                            reinterpret_cast<const void*>(offsetof(PanelVertex, x)));
  gl->glEnableVertexAttribArray(1);
  gl->glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(PanelVertex),
                            reinterpret_cast<const void*>(offsetof(PanelVertex, u)));
}
}  // namespace

// Marks the view for drawing again when the window system has lost or resized its picture.
class GlBackend::ExposeWatcher : public QObject {
 public:
  explicit ExposeWatcher(UnchangedFrame& unchanged) : unchanged_(unchanged) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Expose:
      case QEvent::Resize:
      case QEvent::UpdateRequest:
      case QEvent::Show:
      case QEvent::ScreenChangeInternal:  // another screen, perhaps another scale
      case QEvent::PlatformSurface:       // the native window made anew
        unchanged_.Invalidate();
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  UnchangedFrame& unchanged_;
};

GlBackend::GlBackend() = default;

// The context takes every buffer, texture and program with it.
GlBackend::~GlBackend() {
  if (watchedWindow_ && watcher_) watchedWindow_->removeEventFilter(watcher_.get());
}

bool GlBackend::SelectDevice() {
  if (!QGuiApplication::instance())
    throw RuntimeError("cannot select the OpenGL device: the window system is not running");
  auto surface = std::make_unique<QOffscreenSurface>();
  surface->setFormat(ViewSurfaceFormat());
  surface->create();
  // The context made to prove the device is kept for the view: making a second one would
  // double what start-up spends on it. The surface is kept too.
  auto probe = CreateCoreContext("on this display");
  if (!surface->isValid() || !probe->makeCurrent(surface.get()))
    throw RuntimeError("an OpenGL 3.3 core context was created but cannot be made current");
  probe->doneCurrent();
  context_ = std::move(probe);
  offscreen_ = std::move(surface);
  return true;
}

void GlBackend::InitWindowed(WindowHandle handle) {
  window_ = static_cast<QWindow*>(handle);
  if (!window_) throw RuntimeError("cannot start OpenGL: no window was given for the 3D view");
  if (!window_->supportsOpenGL())
    throw RuntimeError("cannot start OpenGL: the 3D view's window was not made for OpenGL");
  if (!window_->handle()) window_->create();
  watcher_ = std::make_unique<ExposeWatcher>(unchanged_);
  window_->installEventFilter(watcher_.get());
  watchedWindow_ = window_;
  if (!offscreen_) {
    offscreen_ = std::make_unique<QOffscreenSurface>();
    offscreen_->setFormat(ViewSurfaceFormat());
    offscreen_->create();
  }
  if (!context_) context_ = CreateCoreContext("for the 3D view");
  auto bindFunctions = [&] {
    gl_ = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context_.get());
    if (!gl_ || !gl_->initializeOpenGLFunctions())
      throw RuntimeError("the OpenGL context lacks the OpenGL 3.3 core functions");
  };
  // The driver's limits come first, read with the context on the offscreen surface before the
  // window is ever bound: the window is drawn into only within them, and a window manager
  // lets the user make it no larger.
  MakeCurrent();
  bindFunctions();
  limits_ = ReadDrawableLimits(*gl_);
  if (const qreal ratio = window_->devicePixelRatio(); ratio > 0)
    window_->setMaximumSize(QSize(int(limits_.maxWidth / ratio), int(limits_.maxHeight / ratio)));
  UpdateDrawable();
  if (canDraw_ && !context_->makeCurrent(window_)) {
    context_ = CreateCoreContext("for the 3D view");
    MakeCurrent();
    bindFunctions();
  }
  if (canDraw_) CheckFramebuffer();
  // Storage for a whole mipmap chain made at once, where the driver offers it: specified level
  // by level instead, the chain is gathered into one allocation again at its first use.
  texStorage2D_ = nullptr;
  if (context_->hasExtension("GL_ARB_texture_storage"))
    texStorage2D_ = reinterpret_cast<TexStorage2D>(context_->getProcAddress("glTexStorage2D"));
  LoadShaders();
  gl_->glGenVertexArrays(1, &vao_);
  gl_->glGenBuffers(1, &vbo_);
  if (const GLenum error = gl_->glGetError(); error != GL_NO_ERROR)
    throw RuntimeError(GlErrorText(error) + " while setting up a " + SizeText(drawable_) +
                       " view");
}

void GlBackend::MakeCurrent() {
  if (!context_ || !window_) throw RuntimeError("OpenGL is not initialised: InitWindowed has not run");
  QSurface* surface = window_;
  if (!canDraw_ && offscreen_ && offscreen_->isValid()) surface = offscreen_.get();
  if (!context_->makeCurrent(surface))
    throw RuntimeError("cannot make the OpenGL context current on the 3D view");
}

void GlBackend::UpdateDrawable() {
  // From the stored edges, in 64 bits: a window can report a nonsensical geometry (at a scale
  // factor of 0) whose width() would overflow.
  const QRect g = window_->geometry();
  drawable_ = DrawableSizeOf(static_cast<long long>(g.right()) - g.left() + 1,
                             static_cast<long long>(g.bottom()) - g.top() + 1,
                             window_->devicePixelRatio());
  const bool could = canDraw_;
  canDraw_ = limits_.maxWidth > 0 && CanDraw(drawable_, limits_);
  if (!canDraw_ || !could) unchanged_.Invalidate();
  if (!canDraw_) return;
  if (drawable_.width != viewWidth_ || drawable_.height != viewHeight_) {
    unchanged_.Invalidate();
    // Mesa's software driver learns of a new window size at a swap or when the context is
    // bound to the window afresh; after a frame drawn since the last swap (a screenshot's),
    // the next frame would land in the old buffer, its lower-left corner on the screen's
    // upper-left. A pass through the offscreen surface binds the window afresh.
    if (could && context_ && offscreen_ && offscreen_->isValid())
      context_->makeCurrent(offscreen_.get());
  }
  viewWidth_ = drawable_.width;
  viewHeight_ = drawable_.height;
}

void GlBackend::CheckFramebuffer() {
  const GLenum status = gl_->glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE)
    throw RuntimeError("the 3D view's framebuffer is not usable (status " + std::to_string(status) +
                       ")");
}

void GlBackend::LoadShaders() {
  auto compile = [&](GLenum type, const char* source, const char* what) {
    const GLuint shader = gl_->glCreateShader(type);
    gl_->glShaderSource(shader, 1, &source, nullptr);
    gl_->glCompileShader(shader);
    GLint ok = GL_FALSE;
    gl_->glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
      char log[2048] = {};
      gl_->glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
      gl_->glDeleteShader(shader);
      throw RuntimeError(std::string("the ") + what + " shader does not compile: " + log);
    }
    return shader;
  };
  const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, "vertex");
  const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader, "fragment");
  program_ = gl_->glCreateProgram();
  gl_->glAttachShader(program_, vs);
  gl_->glAttachShader(program_, fs);
  gl_->glLinkProgram(program_);
  gl_->glDeleteShader(vs);
  gl_->glDeleteShader(fs);
  GLint ok = GL_FALSE;
  gl_->glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[2048] = {};
    gl_->glGetProgramInfoLog(program_, sizeof log - 1, nullptr, log);
    throw RuntimeError(std::string("the panel shaders do not link: ") + log);
  }
  viewProjLocation_ = gl_->glGetUniformLocation(program_, "viewProj");
  offsetLocation_ = gl_->glGetUniformLocation(program_, "offset");
  samplerLocation_ = gl_->glGetUniformLocation(program_, "picture");
}

void GlBackend::ClearFrame() {
  if (!window_) throw RuntimeError("OpenGL is not initialised: InitWindowed has not run");
  UpdateDrawable();
  MakeCurrent();
  // The clear itself waits for Render, which may find the picture unchanged.
  frame_ = canDraw_ ? FrameState::Cleared : FrameState::Refused;
}

void GlBackend::ClearBuffers() {
  gl_->glViewport(0, 0, viewWidth_, viewHeight_);
  gl_->glDepthMask(GL_TRUE);
  gl_->glClearColor(kClearColour[0], kClearColour[1], kClearColour[2], 1.0f);
  gl_->glClearDepth(1.0);
  gl_->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::EnsureTextures(const TextureTable& textures) {
  const auto& entries = textures.Entries();
  if (textures_.size() < entries.size()) textures_.resize(entries.size());
  GLint maxSize = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TextureImage& image = entries[i].image;
    UploadedTexture& up = textures_[i];
    if (up.name && up.data == image.rgba.data() && up.width == image.width &&
        up.height == image.height)
      continue;
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < std::size_t(image.width) * std::size_t(image.height) * 4)
      throw RuntimeError("texture \"" + entries[i].name + "\" has no picture to upload");
    if (!maxSize) gl_->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (image.width > maxSize || image.height > maxSize)
      throw RuntimeError("texture \"" + entries[i].name + "\" is " + std::to_string(image.width) +
                         " x " + std::to_string(image.height) + ", larger than OpenGL's limit of " +
                         std::to_string(maxSize));
    // The chain is built on the CPU rather than by glGenerateMipmap, which a software
    // rasteriser runs slowly, and mostly as the picture is read (ahead, at start-up); level 0
    // is the loaded picture itself.
    std::vector<TextureImage> built;
    if (!IsMipmapChainOf(image, image.smaller)) built = BuildMipmapLevels(image);
    const std::vector<TextureImage>& smaller = built.empty() ? image.smaller : built;
    // Storage made at once cannot be made again: a new picture gets a new texture.
    if (up.name && texStorage2D_) gl_->glDeleteTextures(1, &up.name);
    if (!up.name || texStorage2D_) gl_->glGenTextures(1, &up.name);
    gl_->glBindTexture(GL_TEXTURE_2D, up.name);
    gl_->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texStorage2D_) {
      texStorage2D_(GL_TEXTURE_2D, GLsizei(smaller.size() + 1), GL_RGBA8, image.width,
                    image.height);
      gl_->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA,
                           GL_UNSIGNED_BYTE, image.rgba.data());
      for (std::size_t level = 0; level < smaller.size(); ++level)
        gl_->glTexSubImage2D(GL_TEXTURE_2D, GLint(level + 1), 0, 0, smaller[level].width,
                             smaller[level].height, GL_RGBA, GL_UNSIGNED_BYTE,
                             smaller[level].rgba.data());
    } else {
      gl_->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                        GL_UNSIGNED_BYTE, image.rgba.data());
      for (std::size_t level = 0; level < smaller.size(); ++level)
        gl_->glTexImage2D(GL_TEXTURE_2D, GLint(level + 1), GL_RGBA8, smaller[level].width,
                          smaller[level].height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          smaller[level].rgba.data());
    }
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(smaller.size()));
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (const GLenum error = gl_->glGetError(); error != GL_NO_ERROR)
      throw RuntimeError(GlErrorText(error) + " while uploading texture \"" + entries[i].name +
                         "\"");
    up.data = image.rgba.data();
    up.width = image.width;
    up.height = image.height;
    unchanged_.Invalidate();
  }
}

void GlBackend::EnsureGeometry(const Scene& scene, const TextureTable& textures) {
  const auto& groups = scene.Groups();
  bool same = builtCounts_.size() == groups.size();
  for (std::size_t g = 0; same && g < groups.size(); ++g)
    same = builtCounts_[g] == groups[g]->Panels().size();
  if (same) return;

  // Any change of the panel set rebuilds the whole buffer; it happens when the tower is built,
  // never while the view runs.
  const std::int32_t textureCount = std::int32_t(textures.Entries().size());
  builtCounts_.assign(groups.size(), 0);
  batches_.clear();
  layout_.first.assign(groups.size(), {});
  layout_.texture.assign(groups.size(), {});
  visGroups_.assign(groups.size(), {});
  stacks_.clear();
  std::vector<PanelVertex> vertices;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const auto& panels = groups[g]->Panels();
    builtCounts_[g] = panels.size();
    visGroups_[g].panels = &panels;
    stacks_.emplace_back(panels);
    layout_.first[g].resize(panels.size());
    layout_.texture[g].resize(panels.size());
    std::vector<std::size_t> order(panels.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return panels[a].textureId < panels[b].textureId;
    });
    for (std::size_t k = 0; k < order.size(); ++k) {
      const PanelRecord& panel = panels[order[k]];
      if (panel.textureId < 1 || panel.textureId > textureCount)
        throw RuntimeError("a panel of group \"" + groups[g]->Name() + "\" uses texture id " +
                           std::to_string(panel.textureId) + ", but " +
                           std::to_string(textureCount) + " textures are loaded");
      const GLint first = GLint(vertices.size());
      if (batches_.empty() || batches_.back().group != int(g) ||
          batches_.back().textureId != panel.textureId)
        batches_.push_back({int(g), panel.textureId, first, 0});
      batches_.back().count += 6;
      layout_.first[g][order[k]] = first;
      layout_.texture[g][order[k]] = panel.textureId;
      for (const PanelVertex& v : PanelTriangles(panel)) vertices.push_back(v);
    }
    const Vector3 p = groups[g]->GetPosition();
    visGroups_[g].position = {p.X, p.Y, p.Z};
  }
  gl_->glBindVertexArray(vao_);
  gl_->glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl_->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(PanelVertex)),
                    vertices.data(), GL_STATIC_DRAW);
  SetupPanelAttributes(gl_);
  if (const GLenum error = gl_->glGetError(); error != GL_NO_ERROR)
    throw RuntimeError(GlErrorText(error) + " while uploading the panels");
  visibility_.Build(visGroups_);
  unchanged_.Invalidate();
  std::size_t total = 0;
  for (const std::size_t n : builtCounts_) total += n;
  hits_.reserve(total);
  drawList_.Reset(layout_, total);
}

void GlBackend::UseProgram(const ViewSetup& view) {
  gl_->glUseProgram(program_);
  float matrix[16];
  for (int i = 0; i < 16; ++i) matrix[i] = float(view.viewProj[std::size_t(i)]);
  gl_->glUniformMatrix4fv(viewProjLocation_, 1, GL_FALSE, matrix);
  gl_->glUniform1i(samplerLocation_, 0);
  gl_->glActiveTexture(GL_TEXTURE0);
  gl_->glEnable(GL_DEPTH_TEST);
  gl_->glDepthFunc(GL_LESS);
  gl_->glDisable(GL_CULL_FACE);  // panels show both faces
  gl_->glDisable(GL_BLEND);
}

void GlBackend::BindTexture(std::int32_t textureId) {
  gl_->glBindTexture(GL_TEXTURE_2D, textures_[std::size_t(textureId - 1)].name);
}

void GlBackend::SetOffset(const std::array<double, 3>& offset) {
  gl_->glUniform3f(offsetLocation_, float(offset[0]), float(offset[1]), float(offset[2]));
}

void GlBackend::DrawScene(const ViewSetup& view) {
  UseProgram(view);
  gl_->glBindVertexArray(vao_);

  if (!culling_) {
    for (const Batch& batch : batches_) {
      BindTexture(batch.textureId);
      SetOffset(visGroups_[std::size_t(batch.group)].position);
      gl_->glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
      stats_.panelsDrawn += batch.count / 6;
      ++stats_.drawCalls;
    }
  } else {
    visibility_.Update(visGroups_);
    visibility_.Collect(view, visGroups_, hits_);
    drawList_.Build(hits_, visibility_.Clips(), visGroups_, stacks_, layout_);
    const std::vector<PanelVertex>& stream = drawList_.StreamVertices();
    if (!stream.empty()) {
      if (!streamVao_) {
        gl_->glGenVertexArrays(1, &streamVao_);
        gl_->glGenBuffers(1, &streamVbo_);
      }
      gl_->glBindVertexArray(streamVao_);
      gl_->glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
      gl_->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(stream.size() * sizeof(PanelVertex)),
                        stream.data(), GL_STREAM_DRAW);
      SetupPanelAttributes(gl_);
    }
    GLuint bound = stream.empty() ? vao_ : streamVao_;
    auto bind = [&](GLuint vao) {
      if (bound != vao) gl_->glBindVertexArray(vao);
      bound = vao;
    };
    for (const DrawSet& set : drawList_.Sets()) {
      BindTexture(set.texture);
      SetOffset(visGroups_[std::size_t(set.group)].position);
      if (set.rangesEnd > set.rangesBegin) {
        bind(vao_);
        gl_->glMultiDrawArrays(GL_TRIANGLES, drawList_.RangeFirsts().data() + set.rangesBegin,
                               drawList_.RangeCounts().data() + set.rangesBegin,
                               GLsizei(set.rangesEnd - set.rangesBegin));
        ++stats_.drawCalls;
      }
      if (set.streamCount > 0) {
        bind(streamVao_);
        gl_->glDrawArrays(GL_TRIANGLES, set.streamFirst, set.streamCount);
        ++stats_.drawCalls;
      }
    }
    stats_.rangeVertices = drawList_.VertexCount();
    stats_.panelsDrawn = int(hits_.size());
    if (drawLeftOut_) {
      leftOut_.Build(hits_, layout_);
      bind(vao_);
      for (const LeftOutPanels::Set& set : leftOut_.Sets()) {
        BindTexture(set.texture);
        SetOffset(visGroups_[std::size_t(set.group)].position);
        gl_->glMultiDrawArrays(GL_TRIANGLES, leftOut_.Firsts().data() + set.begin,
                               leftOut_.Counts().data() + set.begin, GLsizei(set.end - set.begin));
        ++stats_.drawCalls;
      }
      stats_.panelsDrawn += int(leftOut_.PanelCount());
    }
  }
}

void GlBackend::Render(const Scene& scene, const Camera& camera, const TextureTable& textures) {
  if (QOpenGLContext::currentContext() != context_.get()) MakeCurrent();
  EnsureTextures(textures);
  EnsureGeometry(scene, textures);
  stats_ = {};
  if (frame_ == FrameState::Refused) {
    stats_.refused = true;
    return;
  }
  const auto& groups = scene.Groups();
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const Vector3 p = groups[g]->GetPosition();
    visGroups_[g].position = {p.X, p.Y, p.Z};
  }
  const ViewSetup view =
      MakeViewSetup(camera.GetPosition(), camera.Forward(), camera.Up(), scene.FieldOfView(),
                    double(viewWidth_) / double(viewHeight_), kNearDistance, scene.FarDistance(),
                    viewWidth_, viewHeight_);
  // Standing still, the frame would be the one already on the screen: leave that there and
  // spend nothing, as long as the window system has not asked for the view to be drawn again.
  if (unchanged_.Skips(view, visGroups_)) {
    frame_ = FrameState::Skipped;
    stats_.skipped = true;
    return;
  }
  if (frame_ != FrameState::Drawn) ClearBuffers();
  DrawScene(view);
  frame_ = FrameState::Drawn;
  unchanged_.Drawn(view, visGroups_);
  if (const GLenum error = gl_->glGetError(); error != GL_NO_ERROR)
    throw RuntimeError(GlErrorText(error) + " while drawing a " + SizeText(drawable_) + " view");
}

void GlBackend::RenderFillQuad(const TextureTable& textures, std::int32_t textureId, float repeats) {
  if (QOpenGLContext::currentContext() != context_.get()) MakeCurrent();
  EnsureTextures(textures);
  if (textureId < 1 || std::size_t(textureId) > textures_.size())
    throw RuntimeError("no texture with id " + std::to_string(textureId) + " to fill the view with");
  if (frame_ == FrameState::Refused) return;
  if (frame_ == FrameState::Cleared) ClearBuffers();
  frame_ = FrameState::Drawn;
  unchanged_.Invalidate();  // the view no longer shows the scene
  if (!fillVao_) {
    gl_->glGenVertexArrays(1, &fillVao_);
    gl_->glGenBuffers(1, &fillVbo_);
  }
  gl_->glBindVertexArray(fillVao_);
  if (repeats != fillRepeats_) {  // uploaded once, like the panels
    const PanelVertex quad[6] = {{-1, -1, 0.5f, 0, 0},           {1, -1, 0.5f, repeats, 0},
                                 {1, 1, 0.5f, repeats, repeats}, {-1, -1, 0.5f, 0, 0},
                                 {1, 1, 0.5f, repeats, repeats}, {-1, 1, 0.5f, 0, repeats}};
    gl_->glBindBuffer(GL_ARRAY_BUFFER, fillVbo_);
    gl_->glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    SetupPanelAttributes(gl_);
    fillRepeats_ = repeats;
  }
  ViewSetup identity;
  identity.viewProj = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  UseProgram(identity);
  SetOffset({0, 0, 0});
  BindTexture(textureId);
  gl_->glDrawArrays(GL_TRIANGLES, 0, 6);
}

void GlBackend::PresentFrame() {
  if (!context_) throw RuntimeError("OpenGL is not initialised: InitWindowed has not run");
  if (frame_ == FrameState::Skipped || frame_ == FrameState::Refused) {
    frame_ = FrameState::None;
    return;
  }
  if (frame_ == FrameState::Cleared) ClearBuffers();  // nothing was drawn: an empty frame
  if (QOpenGLContext::currentContext() != context_.get()) MakeCurrent();
  context_->swapBuffers(window_);
  unchanged_.Presented(frame_ == FrameState::Drawn);
  frame_ = FrameState::None;
}

std::vector<std::uint8_t> GlBackend::ReadPixels(int& width, int& height) {
  if (QOpenGLContext::currentContext() != context_.get()) MakeCurrent();
  if (!canDraw_)
    throw RuntimeError("cannot read a " + SizeText(drawable_) + " view: " +
                       WhyNotDrawn(drawable_, limits_));
  width = viewWidth_;
  height = viewHeight_;
  std::vector<std::uint8_t> bottomUp(std::size_t(width) * std::size_t(height) * 3);
  gl_->glPixelStorei(GL_PACK_ALIGNMENT, 1);
  gl_->glReadBuffer(GL_BACK);
  gl_->glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  if (const GLenum error = gl_->glGetError(); error != GL_NO_ERROR)
    throw RuntimeError(GlErrorText(error) + " while reading a " + SizeText(drawable_) + " view");
  std::vector<std::uint8_t> topDown(bottomUp.size());
  const std::size_t row = std::size_t(width) * 3;
  for (int y = 0; y < height; ++y)
    std::memcpy(topDown.data() + std::size_t(y) * row,
                bottomUp.data() + std::size_t(height - 1 - y) * row, row);
  return topDown;
}

std::vector<float> GlBackend::ReadDepth(int& width, int& height) {
  if (QOpenGLContext::currentContext() != context_.get()) MakeCurrent();
  width = viewWidth_;
  height = viewHeight_;
  std::vector<float> bottomUp(std::size_t(width) * std::size_t(height));
  gl_->glPixelStorei(GL_PACK_ALIGNMENT, 4);
  gl_->glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, bottomUp.data());
  if (const GLenum error = gl_->glGetError(); error != GL_NO_ERROR)
    throw RuntimeError("OpenGL error " + std::to_string(error) + " while reading the depths");
  std::vector<float> topDown(bottomUp.size());
  const std::size_t row = std::size_t(width);
  for (int y = 0; y < height; ++y)
    std::copy_n(bottomUp.begin() + long(std::size_t(height - 1 - y) * row), row,
                topDown.begin() + long(std::size_t(y) * row));
  return topDown;
}

void GlBackend::SaveScreenshot(const std::string& path) {
  // The frame loop asks between clearing a frame and drawing it, when the back buffer holds
  // nothing yet, and the front buffer cannot be read back on every platform. So the last
  // frame drawn is drawn again, as it was seen, read, and cleared away.
  if (QOpenGLContext::currentContext() != context_.get()) MakeCurrent();
  if (!canDraw_)
    throw ScreenshotError("cannot save a screenshot of a " + SizeText(drawable_) + " view: " +
                          WhyNotDrawn(drawable_, limits_));
  const bool again = unchanged_.AnyDrawn() && frame_ != FrameState::Drawn;
  if (again) {
    auto& last = unchanged_.LastPositions();
    for (std::size_t g = 0; g < visGroups_.size() && g < last.size(); ++g)
      std::swap(visGroups_[g].position, last[g]);
    ClearBuffers();
    DrawScene(unchanged_.LastView());
    for (std::size_t g = 0; g < visGroups_.size() && g < last.size(); ++g)
      std::swap(visGroups_[g].position, last[g]);
  }
  int width = 0, height = 0;
  const std::vector<std::uint8_t> pixels = ReadPixels(width, height);
  if (again) ClearBuffers();
  WriteBmp24(path, width, height, pixels.data());
}

TextureImage GlBackend::LoadImage(const std::string& path) {
  TextureImage image = LoadImageFile(path);
  image.smaller = BuildMipmapLevels(image);
  return image;
}
