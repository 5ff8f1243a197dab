#pragma once

// The "Sync" switch as the elevator reads it: while it is ticked the camera rides with the car.
// The control panel's check box provides it; the elevator knows nothing more of the panel.
class SyncSwitch {
 public:
  virtual ~SyncSwitch() = default;
  virtual bool SyncTicked() = 0;
};
