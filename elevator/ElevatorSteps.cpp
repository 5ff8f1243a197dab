#include "elevator/ElevatorSteps.h"

#include "elevator/FloorArithmetic.h"

// Every value here is a float and every operation a float operation, rounded to float
// before the next one: the car's figures are exact float sums and must stay so.

void TripStart(SharedElevatorState& m, CarState& car) {
  const std::int16_t g = m.GotoFloor;
  if (g == 0) return;
  // CurrentFloor and CurrentFloorExact are still the previous frame's, so the car's height
  // below is the one it had at that frame's start.
  if (g > m.CurrentFloor && car.ElevatorDirection == 0) {
    car.ElevatorDirection = 1;
    m.OriginFloor = m.CurrentFloorExact;
    const float target = static_cast<float>(TargetHeight(g));
    m.DistanceToTravel = target - (m.CurrentFloorExact * 25.0f + 25.0f);
  }
  if (g < m.CurrentFloor && car.ElevatorDirection == 0) {
    car.ElevatorDirection = -1;
    m.OriginFloor = m.CurrentFloorExact;
    const float target = static_cast<float>(TargetHeight(g));
    m.DistanceToTravel = (m.CurrentFloorExact * 25.0f + 25.0f) - target;
  }
}

void FloorUpdate(SharedElevatorState& m, const CarState& car) {
  m.CurrentFloor = FloorIndexOf(car.CurrentLocation);
  m.CurrentFloorExact = FloorIndexExact(car.CurrentLocation);
}

namespace {
bool RequestPending(const SharedElevatorState& m) { return m.GotoFloor != 0; }

void UpRun(SharedElevatorState& m, CarState& car, CarMover& mover) {
  mover.MoveCar(RateOf(car.ElevatorEnable));
  car.ElevatorEnable = car.ElevatorEnable + 0.25f;
  if (car.ElevatorEnable <= 15.0f) m.RampFloors = m.CurrentFloorExact - m.OriginFloor;
  if (car.ElevatorEnable > 15.0f) car.ElevatorEnable = 15.0f;
  m.Destination = m.OriginFloor * 25.0f + 25.0f + m.DistanceToTravel - 35.0f;
  const float brakingPoint = m.Destination - m.RampFloors * 25.0f + 25.0f;
  if (brakingPoint <= car.CurrentLocation && RequestPending(m)) car.ElevatorDirection = -1;
}

void UpBraking(SharedElevatorState& m, CarState& car, CarMover& mover) {
  mover.MoveCar(RateOf(car.ElevatorEnable));
  car.ElevatorEnable = car.ElevatorEnable - 0.25f;
  if (car.ElevatorEnable < 0.0f) car.ElevatorEnable = 0.0f;
  if (car.ElevatorEnable == 0.0f) car.ElevatorDirection = 0;
  if (RequestPending(m)) m.LevelingActive = true;
}

void DownRun(SharedElevatorState& m, CarState& car, CarMover& mover) {
  mover.MoveCar(RateOf(car.ElevatorEnable));
  car.ElevatorEnable = car.ElevatorEnable - 0.25f;
  if (car.ElevatorEnable >= -15.0f) m.RampFloors = m.OriginFloor - m.CurrentFloorExact;
  if (car.ElevatorEnable < -15.0f) car.ElevatorEnable = -15.0f;
  m.Destination = m.OriginFloor * 25.0f + 25.0f - m.DistanceToTravel;
  const float brakingPoint = m.RampFloors * 25.0f + m.Destination + 25.0f;
  if (brakingPoint >= car.CurrentLocation && RequestPending(m)) car.ElevatorDirection = 1;
}

void DownBraking(SharedElevatorState& m, CarState& car, CarMover& mover) {
  mover.MoveCar(RateOf(car.ElevatorEnable));
  car.ElevatorEnable = car.ElevatorEnable + 0.25f;
  if (car.ElevatorEnable > 0.0f) car.ElevatorEnable = 0.0f;
  if (car.ElevatorEnable == 0.0f) car.ElevatorDirection = 0;
  if (RequestPending(m)) m.LevelingActive = true;
}
}  // namespace

void MotionSteps(SharedElevatorState& m, CarState& car, CarMover& mover) {
  // Each step sees what the steps before it left, so a run and its braking can chain
  // within one frame.
  if (car.ElevatorEnable >= 0.0f && car.ElevatorDirection == 1) UpRun(m, car, mover);
  if (car.ElevatorEnable > 0.0f && car.ElevatorDirection == -1) UpBraking(m, car, mover);
  if (car.ElevatorEnable <= 0.0f && car.ElevatorDirection == -1) DownRun(m, car, mover);
  if (car.ElevatorEnable < 0.0f && car.ElevatorDirection == 1) DownBraking(m, car, mover);
}

void ArrivalTest(SharedElevatorState& m, const CarState& car) {
  // The target is worked out every frame, request or not, so its overflow check always runs.
  const std::int16_t target = TargetHeight(m.GotoFloor);
  const float lower = static_cast<float>(static_cast<double>(target) - 0.3);
  const float upper = static_cast<float>(static_cast<double>(target) + 0.3);
  if (car.ElevatorEnable == 0.0f && m.LevelingActive &&
      car.CurrentLocation > lower && car.CurrentLocation < upper) {
    m.LevelingActive = false;
    m.GotoFloor = 0;
  }
}

void LevelingCreep(const SharedElevatorState& m, const CarState& car, CarMover& mover) {
  if (!m.LevelingActive) return;
  const float target = static_cast<float>(TargetHeight(m.GotoFloor));
  // Both tests read the frame's start height, so at most one of them moves the car.
  if (car.CurrentLocation < target) mover.MoveCar(0.2f);
  if (car.CurrentLocation > target) mover.MoveCar(-0.2f);
}
