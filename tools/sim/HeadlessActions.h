#pragma once
#include "app/session/UserActions.h"

class HeadlessWindows;
struct SharedElevatorState;

// A script's panel and window events done on the headless windows, as the real windows do
// them: "Go" stores the slider's floor request, "Sync" sets the box, a closed panel comes back
// with its settings at start and can no longer be used, a closed view ends the loop.
class HeadlessActions : public UserActions {
 public:
  HeadlessActions(HeadlessWindows& windows, SharedElevatorState& elevatorState)
      : windows_(windows), elevatorState_(elevatorState) {}
  // `listener` hears each event before it is done, as a recording hears the real panel.
  void TellListener(UserActions* listener) { listener_ = listener; }
  void Go(int sliderPosition) override;
  void Sync(int value) override;
  void ClosePanel() override;
  void CloseView() override;

 private:
  HeadlessWindows& windows_;
  SharedElevatorState& elevatorState_;
  UserActions* listener_ = nullptr;
  bool panelClosed_ = false;
};
