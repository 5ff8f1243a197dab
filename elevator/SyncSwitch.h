#pragma once

// The "Sync" switch as the elevator reads it: while it is 1 the camera rides with the car.
// The control panel's check box provides it; the elevator knows nothing more of the panel.
class SyncSwitch {
 public:
  virtual ~SyncSwitch() = default;
  // The "Sync" box: 1 when ticked, 0 when not.
  virtual int Check1Value() = 0;
};
