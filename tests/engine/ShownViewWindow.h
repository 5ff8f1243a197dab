#pragma once
#include <QGuiApplication>
#include <QSurface>
#include <QWindow>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/gl/GlSurfaceFormat.h"

// A window like the 3D view (raster and OpenGL on one surface), shown and waited for until the
// server has mapped it: drawing before that may land in a buffer the server then replaces.
// The caller checks isExposed().
inline std::unique_ptr<QWindow> ShownViewWindow(int width, int height) {
  auto window = std::make_unique<QWindow>();
  window->setSurfaceType(QSurface::RasterGLSurface);
  window->setFormat(ViewSurfaceFormat());
  window->resize(width, height);
  window->create();
  window->show();
  for (int i = 0; i < 200 && !window->isExposed(); ++i) {
    QGuiApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return window;
}
