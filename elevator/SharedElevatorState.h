#pragma once
#include <cstdint>

// The elevator state that both windows share. One object, owned by the program and handed
// to whoever needs it. Everything starts at 0.
struct SharedElevatorState {
  std::int16_t GotoFloor = 0;  // requested floor index; 0 = none, -1 = the lobby
  std::int16_t CurrentFloor = 0;
  float CurrentFloorExact = 0.0f;
  float OriginFloor = 0.0f;
  float DistanceToTravel = 0.0f;
  float RampFloors = 0.0f;
  float Destination = 0.0f;
  bool LevelingActive = false;  // while the car creeps level with the requested floor
};
