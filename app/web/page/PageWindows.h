#pragma once
#include <functional>
#include <string>

#include "app/WindowSystem.h"
#include "panel/PanelControls.h"

class KeyboardState;
class UserActions;
struct SharedElevatorState;

// The control panel as HTML beside the view: the status box, the slider, "Go" and "Sync".
// Its state as the frame loop sees it changes only when the window system's events are
// delivered, as a desktop panel's does.
class PagePanel : public PanelControls {
 public:
  bool SyncTicked() override { return syncTicked_; }
  // The box is given the text only when it has changed: laying the same text out again every
  // frame costs the browser time and shows the same.
  void SetStatusText(const std::string& text) override;
  void SetSyncTicked(bool ticked) { syncTicked_ = ticked; }

 private:
  bool syncTicked_ = true;
  std::string shown_;
  bool anyShown_ = false;
};

// The page as the window system: the canvas is the 3D view, the progress lines lie over it
// until the first frame is drawn, and the page's input (keys on the focused canvas, the
// panel's clicks) waits in a queue that ProcessEvents delivers.
class PageWindows : public WindowSystem {
 public:
  PageWindows(SharedElevatorState& elevatorState, KeyboardState& keys)
      : elevatorState_(elevatorState), keys_(keys) {}

  // `listener` hears "Go" and "Sync" as they are delivered (a recording).
  void TellActions(UserActions* listener) { listener_ = listener; }

  void ShowPanel() override;
  void ShowView() override;
  void PrintLine(const std::string& text) override;
  void ProcessEvents() override;
  void SetViewCloseHandler(std::function<void()> handler) override { onClose_ = std::move(handler); }
  WindowHandle ViewHandle() override;
  std::string ProgramFolder() override;
  std::string ScreenshotPath() override;
  PanelControls& Panel() override { return panel_; }
  void ReportProblem(const std::string& message) override;

 private:
  SharedElevatorState& elevatorState_;
  KeyboardState& keys_;
  UserActions* listener_ = nullptr;
  std::function<void()> onClose_;
  PagePanel panel_;
};
