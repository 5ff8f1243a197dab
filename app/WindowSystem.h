#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Types.h"

class PanelControls;

// The 3D view's client area, in pixels at a scale factor of 1.
constexpr int kViewClientWidth = 696;
constexpr int kViewClientHeight = 528;

// What the program needs of the window system. The Qt windows provide it for the real
// program; the headless runner and the tests provide their own.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  virtual void ShowPanel() = 0;  // the control panel, not modal
  virtual void ShowView() = 0;   // the 3D view, not modal, in front
  // Draws one more progress line on the 3D view, below the previous one.
  virtual void PrintLine(const std::string& text) = 0;
  // Delivers every pending event of both windows, then returns.
  virtual void ProcessEvents() = 0;
  // Called, during ProcessEvents, when the user closes the 3D view.
  virtual void SetViewCloseHandler(std::function<void()> handler) = 0;

  virtual WindowHandle ViewHandle() = 0;
  virtual std::string ProgramFolder() = 0;
  // The folders the program's pictures are read from, looked in in this order: by default the
  // program's folder alone.
  virtual std::vector<std::string> TextureFolders() { return {ProgramFolder()}; }
  virtual std::string ScreenshotPath() = 0;
  virtual PanelControls& Panel() = 0;
  // Tells the user where the screenshot went: once a press of F1, when it is written.
  virtual void ReportScreenshot(const std::string& path) { (void)path; }
  // A failure that the program reports and survives (a screenshot it could not write).
  virtual void ReportProblem(const std::string& message) = 0;
};
