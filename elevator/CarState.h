#pragma once
#include <cstdint>

// The elevator fields that the 3D view owns.
struct CarState {
  float ElevatorEnable = 0.0f;         // signed speed, positive upward; moves this / 5 a frame
  std::int16_t ElevatorDirection = 0;  // 1 up, -1 down, 0 none
  float CurrentLocation = 0.0f;        // the car group's Y, read at the start of every frame
};
