#pragma once
#include "engine/Types.h"

// The elevator state that both windows share. One object, owned by the program and handed
// to whoever needs it. Everything starts at 0.
struct Module1 {
  Integer GotoFloor = 0;  // requested floor index; 0 = none, -1 = the lobby
  Integer CurrentFloor = 0;
  Single CurrentFloorExact = 0.0f;
  Single OriginFloor = 0.0f;
  Single DistanceToTravel = 0.0f;
  Single RampFloors = 0.0f;
  Single Destination = 0.0f;
  Integer LevelingActive = 0;  // -1 while the car is being levelled
};
