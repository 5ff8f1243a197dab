/*
 * Adapts the 3D view and the control panel to the WindowSystem interface.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/WindowSystem.h"

class ControlPanelWindow;
class ViewWindow;

// The two Qt windows as the program's start-up and frame loop reach them.
class QtWindowSystem : public WindowSystem {
 public:
  QtWindowSystem(ViewWindow& view, ControlPanelWindow& panel);
  ~QtWindowSystem() override;

  void ShowPanel() override;
  void ShowView() override;
  void PrintLine(const std::string& text) override;
  void ProcessEvents() override;
  void SetViewCloseHandler(std::function<void()> handler) override;
  WindowHandle ViewHandle() override;
  std::string ProgramFolder() override;
  std::vector<std::string> TextureFolders() override;
  std::string ScreenshotPath() override;
  PanelControls& Panel() override;
  void ReportScreenshot(const std::string& path) override;
  void ReportProblem(const std::string& message) override;

 private:
  // Not owned. The view must outlive this object, whose destructor still clears the view's close
  // handler.
  ViewWindow& view_;
  ControlPanelWindow& panel_;
  // Counts ProcessEvents calls: at 0 the view keeps its progress lines, and from the second call
  // on it is handed to the engine before events are delivered.
  long processed_ = 0;
};
