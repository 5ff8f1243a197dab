#include "engine/gl/GlContext.h"

#include <QEvent>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QWindow>
#include <string>
#include <utility>

#include "engine/RuntimeError.h"
#include "engine/gl/GlLimits.h"
#include "engine/gl/GlSurfaceFormat.h"

namespace {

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

}  // namespace

// Tells when the window system has lost or resized the view's picture.
class GlContext::ExposeWatcher : public QObject {
 public:
  explicit ExposeWatcher(std::function<void()>& lost) : lost_(lost) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Expose:
      case QEvent::Resize:
      case QEvent::UpdateRequest:
      case QEvent::Show:
      case QEvent::ScreenChangeInternal:  // another screen, perhaps another scale
      case QEvent::PlatformSurface:       // the native window made anew
        lost_();
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()>& lost_;
};

GlContext::GlContext(std::function<void()> lost) : lost_(std::move(lost)) {}

// The context takes every buffer, texture and program with it.
GlContext::~GlContext() {
  if (watchedWindow_ && watcher_) watchedWindow_->removeEventFilter(watcher_.get());
}

void GlContext::Probe() {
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
}

void GlContext::BindFunctions() {
  gl_ = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context_.get());
  if (!gl_ || !gl_->initializeOpenGLFunctions())
    throw RuntimeError("the OpenGL context lacks the OpenGL 3.3 core functions");
}

void GlContext::Attach(QWindow* window) {
  window_ = window;
  if (!window_) throw RuntimeError("cannot start OpenGL: no window was given for the 3D view");
  if (!window_->supportsOpenGL())
    throw RuntimeError("cannot start OpenGL: the 3D view's window was not made for OpenGL");
  if (!window_->handle()) window_->create();
  watcher_ = std::make_unique<ExposeWatcher>(lost_);
  window_->installEventFilter(watcher_.get());
  watchedWindow_ = window_;
  if (!offscreen_) {
    offscreen_ = std::make_unique<QOffscreenSurface>();
    offscreen_->setFormat(ViewSurfaceFormat());
    offscreen_->create();
  }
  if (!context_) context_ = CreateCoreContext("for the 3D view");
  // The driver's limits come first, read with the context on the offscreen surface before the
  // window is ever bound: the window is drawn into only within them, and a window manager
  // lets the user make it no larger.
  MakeCurrent();
  BindFunctions();
  limits_ = ReadDrawableLimits(*gl_);
  if (const qreal ratio = window_->devicePixelRatio(); ratio > 0)
    window_->setMaximumSize(QSize(int(limits_.maxWidth / ratio), int(limits_.maxHeight / ratio)));
  UpdateDrawable();
  if (canDraw_ && !context_->makeCurrent(window_)) {
    context_ = CreateCoreContext("for the 3D view");
    MakeCurrent();
    BindFunctions();
  }
  if (canDraw_) CheckFramebuffer();
  // Storage for a whole mipmap chain made at once, where the driver offers it: specified level
  // by level instead, the chain is gathered into one allocation again at its first use.
  texStorage2D_ = nullptr;
  if (context_->hasExtension("GL_ARB_texture_storage"))
    texStorage2D_ = reinterpret_cast<TexStorage2D>(context_->getProcAddress("glTexStorage2D"));
}

void GlContext::MakeCurrent() {
  if (!context_ || !window_) throw RuntimeError("OpenGL is not initialised: InitWindowed has not run");
  QSurface* surface = window_;
  if (!canDraw_ && offscreen_ && offscreen_->isValid()) surface = offscreen_.get();
  if (!context_->makeCurrent(surface))
    throw RuntimeError("cannot make the OpenGL context current on the 3D view");
}

void GlContext::EnsureCurrent() {
  if (QOpenGLContext::currentContext() != context_.get()) MakeCurrent();
}

void GlContext::UpdateDrawable() {
  // From the stored edges, in 64 bits: a window can report a nonsensical geometry (at a scale
  // factor of 0) whose width() would overflow.
  const QRect g = window_->geometry();
  drawable_ = DrawableSizeOf(static_cast<long long>(g.right()) - g.left() + 1,
                             static_cast<long long>(g.bottom()) - g.top() + 1,
                             window_->devicePixelRatio());
  const bool could = canDraw_;
  canDraw_ = limits_.maxWidth > 0 && ::CanDraw(drawable_, limits_);
  if (!canDraw_ || !could) lost_();
  if (!canDraw_) return;
  if (drawable_.width != viewWidth_ || drawable_.height != viewHeight_) {
    lost_();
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

void GlContext::CheckFramebuffer() {
  const GLenum status = gl_->glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE)
    throw RuntimeError("the 3D view's framebuffer is not usable (status " + std::to_string(status) +
                       ")");
}

void GlContext::Swap() { context_->swapBuffers(window_); }
