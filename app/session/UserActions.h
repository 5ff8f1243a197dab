#pragma once

// What a user does in the windows besides holding keys. A recording hears these as they
// happen; a replay has them done on the windows it drives.
class UserActions {
 public:
  virtual ~UserActions() = default;
  virtual void Go(int sliderPosition) = 0;  // "Go" clicked with the slider at that position
  virtual void Sync(int value) = 0;         // the "Sync" box set to 1 (ticked) or 0
  virtual void ClosePanel() = 0;            // the control panel closed
  virtual void CloseView() = 0;             // the 3D view closed
};
