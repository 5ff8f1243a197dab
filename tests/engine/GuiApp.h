#pragma once
#include <QGuiApplication>
#include <cstdlib>
#include <memory>

// The one application object of a window test program, made on first use when there is a
// display and destroyed at exit. Null without a display.
inline QGuiApplication* SharedGuiApp() {
  static std::unique_ptr<QGuiApplication> app = []() -> std::unique_ptr<QGuiApplication> {
    if (!std::getenv("DISPLAY")) return nullptr;
    static int argc = 1;
    static char name[] = "engine_gl_test";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
  }();
  return app.get();
}
