#pragma once
#include "engine/Types.h"

// The elevator fields that the 3D view owns.
struct CarState {
  Single ElevatorEnable = 0.0f;    // signed speed, positive upward; the car moves this / 5 a frame
  Integer ElevatorDirection = 0;   // 1 up, -1 down, 0 none
  Single CurrentLocation = 0.0f;   // the car group's Y, read at the start of every frame
};
