/*
 * Carries out a user's panel and view events on the headless windows. The listener hears each
 * panel event before it takes effect, and Go and Sync do nothing once the panel is closed.
 */
#include "tools/sim/HeadlessActions.h"

#include "elevator/SharedElevatorState.h"
#include "panel/FloorRequest.h"
#include "tools/sim/HeadlessWindows.h"

// A closed panel comes back hidden: nobody can click it any more.
void HeadlessActions::Go(int sliderPosition) {
  if (listener_ && !panelClosed_) listener_->Go(sliderPosition);
  if (!panelClosed_) elevatorState_.GotoFloor = FloorRequestFromSlider(sliderPosition);
}

void HeadlessActions::Sync(int value) {
  if (listener_ && !panelClosed_) listener_->Sync(value);
  if (!panelClosed_) windows_.HeadlessPanelControls().SetSyncTicked(value == 1);
}

void HeadlessActions::ClosePanel() {
  if (listener_ && !panelClosed_) listener_->ClosePanel();
  // Set after the listener has heard the close, so that a second close is not reported to it.
  panelClosed_ = true;
  windows_.HeadlessPanelControls().Reset();
}

void HeadlessActions::CloseView() { windows_.CloseView(); }
