#pragma once
#include <QPointer>
#include <QtGui/qopengl.h>

#include <functional>
#include <memory>

#include "engine/gl/DrawableSize.h"

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFunctions_3_3_Core;
class QWindow;

// The OpenGL 3.3 core context and the surfaces it is made current on: the 3D view's window
// while its drawable can be drawn, an offscreen surface while it cannot. Every failure is a
// RuntimeError that says what failed.
class GlContext {
 public:
  using TexStorage2D = void (*)(GLenum, GLsizei, GLenum, GLsizei, GLsizei);

  // `lost` is called whenever the picture on the screen may be gone: the window system has
  // exposed, resized or remade the view, or its drawable has changed.
  explicit GlContext(std::function<void()> lost);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  // Makes a context on this display and proves that it can be made current; it is kept for
  // the view.
  void Probe();
  // Takes the 3D view's window, created with ViewSurfaceFormat(), learns the driver's limits
  // and binds the context to the window where it can be drawn.
  void Attach(QWindow* window);
  bool HasContext() const { return context_ != nullptr; }
  bool HasWindow() const { return window_ != nullptr; }

  void MakeCurrent();
  // Makes the context current where another one, or none, is.
  void EnsureCurrent();
  // The view's drawable as the window stands now, and whether it can be drawn.
  void UpdateDrawable();
  void Swap();

  QOpenGLFunctions_3_3_Core& Gl() const { return *gl_; }
  // glTexStorage2D, where the driver has it; null where it has not.
  TexStorage2D TexStorage() const { return texStorage2D_; }
  bool CanDraw() const { return canDraw_; }
  int Width() const { return viewWidth_; }
  int Height() const { return viewHeight_; }
  const DrawableSize& Drawable() const { return drawable_; }
  const DrawableLimits& Limits() const { return limits_; }

 private:
  void BindFunctions();
  void CheckFramebuffer();

  std::function<void()> lost_;
  QWindow* window_ = nullptr;
  std::unique_ptr<QOpenGLContext> context_;
  QOpenGLFunctions_3_3_Core* gl_ = nullptr;
  TexStorage2D texStorage2D_ = nullptr;
  // Where the context is current while the view cannot be drawn: making it current on a
  // drawable beyond the driver's limits, or with no pixels, already has the driver allocate it.
  std::unique_ptr<QOffscreenSurface> offscreen_;
  DrawableLimits limits_;
  DrawableSize drawable_;
  bool canDraw_ = false;
  int viewWidth_ = 1, viewHeight_ = 1;
  class ExposeWatcher;
  std::unique_ptr<ExposeWatcher> watcher_;
  QPointer<QWindow> watchedWindow_;  // the window may go first
};
