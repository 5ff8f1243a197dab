#pragma once
#include "app/session/UserActions.h"

class ControlPanelWindow;
class ViewWindow;

// A replayed script's events done on the real windows, as a user would do them: the slider
// moved and "Go" clicked, "Sync" set, the panel or the view closed. A closed panel is gone,
// and nothing more is done on it.
class WindowActions : public UserActions {
 public:
  WindowActions(ViewWindow& view, ControlPanelWindow& panel) : view_(view), panel_(panel) {}
  void Go(int sliderPosition) override;
  void Sync(int value) override;
  void ClosePanel() override;
  void CloseView() override;

 private:
  ViewWindow& view_;
  ControlPanelWindow& panel_;
};
