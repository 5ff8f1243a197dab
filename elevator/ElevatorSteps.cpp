#include "elevator/ElevatorSteps.h"

// Placeholder until the elevator rules land.
void TripStart(Module1&, CarState&) {}
void FloorUpdate(Module1&, const CarState&) {}
void MotionSteps(Module1&, CarState&, CarMover&) {}
void ArrivalTest(Module1&, const CarState&) {}
void LevelingCreep(const Module1&, const CarState&, CarMover&) {}
