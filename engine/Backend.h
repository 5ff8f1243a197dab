#pragma once
#include <functional>
#include <string>

#include "engine/KeyboardState.h"
#include "engine/TextureImage.h"
#include "engine/Types.h"

class Scene;
class Camera;
class TextureTable;

// What the engine needs of a device: an OpenGL renderer in a window, or none at all.
// Every failure is thrown as a RuntimeError that says what failed and why.
class Backend {
 public:
  virtual ~Backend() = default;

  // Whether a device to render with can be had.
  virtual bool SelectDevice() = 0;
  virtual void InitWindowed(WindowHandle window) = 0;
  // The same, with `attached` run once on this thread as soon as the device no longer waits on
  // the window system: a device that compiles its shaders next runs it before that, so that
  // the caller's own work (reading pictures ahead) has the cores the compiler leaves. Where
  // there is no such point, before the rest.
  virtual void InitWindowed(WindowHandle window, const std::function<void()>& attached) {
    attached();
    InitWindowed(window);
  }
  virtual void ClearFrame() = 0;
  virtual void Render(const Scene& scene, const Camera& camera, const TextureTable& textures) = 0;
  virtual void PresentFrame() = 0;
  // Writes the view as a 24-bit BMP at `path`.
  virtual void SaveScreenshot(const std::string& path) = 0;
  // Reads the picture at `path`; throws a RuntimeError naming the file when it cannot. Pictures
  // are read ahead on threads of their own, so this must not touch the device, and may run
  // beside any other call.
  virtual TextureImage LoadImage(const std::string& path) = 0;
  virtual KeyboardState& Keyboard() = 0;
};
