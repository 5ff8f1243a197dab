#include "elevator/ElevatorSteps.h"

#include "elevator/FloorArithmetic.h"

// Every value here is a float and every operation a float operation, rounded to float
// before the next one: the car's figures are exact float sums and must stay so.

void TripStart(SharedElevatorState& shared, CarState& car) {
  const std::int16_t requested = shared.GotoFloor;
  if (requested == 0) return;
  // CurrentFloor and CurrentFloorExact are still the previous frame's, so the car's height
  // below is the one it had at that frame's start.
  if (requested > shared.CurrentFloor && car.ElevatorDirection == 0) {
    car.ElevatorDirection = 1;
    shared.OriginFloor = shared.CurrentFloorExact;
    const float target = static_cast<float>(TargetHeight(requested));
    shared.DistanceToTravel = target - FloorHeightExact(shared.CurrentFloorExact);
  }
  if (requested < shared.CurrentFloor && car.ElevatorDirection == 0) {
    car.ElevatorDirection = -1;
    shared.OriginFloor = shared.CurrentFloorExact;
    const float target = static_cast<float>(TargetHeight(requested));
    shared.DistanceToTravel = FloorHeightExact(shared.CurrentFloorExact) - target;
  }
}

void FloorUpdate(SharedElevatorState& shared, const CarState& car) {
  shared.CurrentFloor = FloorIndexOf(car.CurrentLocation);
  shared.CurrentFloorExact = FloorIndexExact(car.CurrentLocation);
}

namespace {
bool RequestPending(const SharedElevatorState& shared) { return shared.GotoFloor != 0; }

void UpRun(SharedElevatorState& shared, CarState& car, CarMover& mover) {
  mover.MoveCar(RateOf(car.ElevatorEnable));
  car.ElevatorEnable = car.ElevatorEnable + 0.25f;
  if (car.ElevatorEnable <= 15.0f)
    shared.RampFloors = shared.CurrentFloorExact - shared.OriginFloor;
  if (car.ElevatorEnable > 15.0f) car.ElevatorEnable = 15.0f;
  shared.Destination = FloorHeightExact(shared.OriginFloor) + shared.DistanceToTravel - 35.0f;
  const float brakingPoint = shared.Destination - shared.RampFloors * kStoreyHeight + kStoreyHeight;
  if (brakingPoint <= car.CurrentLocation && RequestPending(shared)) car.ElevatorDirection = -1;
}

void UpBraking(SharedElevatorState& shared, CarState& car, CarMover& mover) {
  mover.MoveCar(RateOf(car.ElevatorEnable));
  car.ElevatorEnable = car.ElevatorEnable - 0.25f;
  if (car.ElevatorEnable < 0.0f) car.ElevatorEnable = 0.0f;
  if (car.ElevatorEnable == 0.0f) car.ElevatorDirection = 0;
  if (RequestPending(shared)) shared.LevelingActive = true;
}

void DownRun(SharedElevatorState& shared, CarState& car, CarMover& mover) {
  mover.MoveCar(RateOf(car.ElevatorEnable));
  car.ElevatorEnable = car.ElevatorEnable - 0.25f;
  if (car.ElevatorEnable >= -15.0f)
    shared.RampFloors = shared.OriginFloor - shared.CurrentFloorExact;
  if (car.ElevatorEnable < -15.0f) car.ElevatorEnable = -15.0f;
  shared.Destination = FloorHeightExact(shared.OriginFloor) - shared.DistanceToTravel;
  const float brakingPoint = shared.RampFloors * kStoreyHeight + shared.Destination + kStoreyHeight;
  if (brakingPoint >= car.CurrentLocation && RequestPending(shared)) car.ElevatorDirection = 1;
}

void DownBraking(SharedElevatorState& shared, CarState& car, CarMover& mover) {
  mover.MoveCar(RateOf(car.ElevatorEnable));
  car.ElevatorEnable = car.ElevatorEnable + 0.25f;
  if (car.ElevatorEnable > 0.0f) car.ElevatorEnable = 0.0f;
  if (car.ElevatorEnable == 0.0f) car.ElevatorDirection = 0;
  if (RequestPending(shared)) shared.LevelingActive = true;
}
}  // namespace

void MotionSteps(SharedElevatorState& shared, CarState& car, CarMover& mover) {
  // Each step sees what the steps before it left, so a run and its braking can chain
  // within one frame.
  if (car.ElevatorEnable >= 0.0f && car.ElevatorDirection == 1) UpRun(shared, car, mover);
  if (car.ElevatorEnable > 0.0f && car.ElevatorDirection == -1) UpBraking(shared, car, mover);
  if (car.ElevatorEnable <= 0.0f && car.ElevatorDirection == -1) DownRun(shared, car, mover);
  if (car.ElevatorEnable < 0.0f && car.ElevatorDirection == 1) DownBraking(shared, car, mover);
}

void ArrivalTest(SharedElevatorState& shared, const CarState& car) {
  // The target is worked out every frame, request or not, so its overflow check always runs.
  const std::int16_t target = TargetHeight(shared.GotoFloor);
  const float lower = static_cast<float>(static_cast<double>(target) - 0.3);
  const float upper = static_cast<float>(static_cast<double>(target) + 0.3);
  if (car.ElevatorEnable == 0.0f && shared.LevelingActive &&
      car.CurrentLocation > lower && car.CurrentLocation < upper) {
    shared.LevelingActive = false;
    shared.GotoFloor = 0;
  }
}

void LevelingCreep(const SharedElevatorState& shared, const CarState& car, CarMover& mover) {
  if (!shared.LevelingActive) return;
  const float target = static_cast<float>(TargetHeight(shared.GotoFloor));
  // Both tests read the frame's start height, so at most one of them moves the car.
  if (car.CurrentLocation < target) mover.MoveCar(0.2f);
  if (car.CurrentLocation > target) mover.MoveCar(-0.2f);
}
