#pragma once
#include "elevator/CarState.h"
#include "elevator/SharedElevatorState.h"
#include "elevator/MoveCar.h"

// The elevator's per-frame stages, in the order the frame loop runs them.

// Starts a trip toward a pending request when the car has no direction.
void TripStart(SharedElevatorState& shared, CarState& car);
// CurrentFloor and CurrentFloorExact from this frame's CurrentLocation.
void FloorUpdate(SharedElevatorState& shared, const CarState& car);
// The four motion rules: up run, up braking, down run, down braking.
void MotionSteps(SharedElevatorState& shared, CarState& car, CarMover& mover);
// Ends the trip once the car stands still within 0.3 of the target.
void ArrivalTest(SharedElevatorState& shared, const CarState& car);
// Moves the car 0.2 toward the target while the leveling is armed.
void LevelingCreep(const SharedElevatorState& shared, const CarState& car, CarMover& mover);
