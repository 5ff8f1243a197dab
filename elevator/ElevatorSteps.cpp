#include "elevator/ElevatorSteps.h"

#include "elevator/FloorArithmetic.h"

// Every value here is a Single and every operation a float operation, rounded to float
// before the next one: the car's figures are exact float sums and must stay so.

void TripStart(Module1& m, CarState& car) {
  const Integer g = m.GotoFloor;
  if (g == 0) return;
  // CurrentFloor and CurrentFloorExact are still the previous frame's, so the car's height
  // below is the one it had at that frame's start.
  if (g > m.CurrentFloor && car.ElevatorDirection == 0) {
    car.ElevatorDirection = 1;
    m.OriginFloor = m.CurrentFloorExact;
    const Single target = static_cast<Single>(TargetHeight(g));
    m.DistanceToTravel = target - (m.CurrentFloorExact * 25.0f + 25.0f);
  }
  if (g < m.CurrentFloor && car.ElevatorDirection == 0) {
    car.ElevatorDirection = -1;
    m.OriginFloor = m.CurrentFloorExact;
    const Single target = static_cast<Single>(TargetHeight(g));
    m.DistanceToTravel = (m.CurrentFloorExact * 25.0f + 25.0f) - target;
  }
}

void FloorUpdate(Module1& m, const CarState& car) {
  m.CurrentFloor = FloorIndexOf(car.CurrentLocation);
  m.CurrentFloorExact = FloorIndexExact(car.CurrentLocation);
}

namespace {
bool RequestPending(const Module1& m) { return m.GotoFloor != 0; }

void UpRun(Module1& m, CarState& car, CarMover& mover) {
  mover.MoveCar(RateOf(car.ElevatorEnable));
  car.ElevatorEnable = car.ElevatorEnable + 0.25f;
  if (car.ElevatorEnable <= 15.0f) m.RampFloors = m.CurrentFloorExact - m.OriginFloor;
  if (car.ElevatorEnable > 15.0f) car.ElevatorEnable = 15.0f;
  m.Destination = m.OriginFloor * 25.0f + 25.0f + m.DistanceToTravel - 35.0f;
  const Single brakingPoint = m.Destination - m.RampFloors * 25.0f + 25.0f;
  if (brakingPoint <= car.CurrentLocation && RequestPending(m)) car.ElevatorDirection = -1;
}

void UpBraking(Module1& m, CarState& car, CarMover& mover) {
  mover.MoveCar(RateOf(car.ElevatorEnable));
  car.ElevatorEnable = car.ElevatorEnable - 0.25f;
  if (car.ElevatorEnable < 0.0f) car.ElevatorEnable = 0.0f;
  if (car.ElevatorEnable == 0.0f) car.ElevatorDirection = 0;
  if (RequestPending(m)) m.LevelingActive = BoolTrue;
}

void DownRun(Module1& m, CarState& car, CarMover& mover) {
  mover.MoveCar(RateOf(car.ElevatorEnable));
  car.ElevatorEnable = car.ElevatorEnable - 0.25f;
  if (car.ElevatorEnable >= -15.0f) m.RampFloors = m.OriginFloor - m.CurrentFloorExact;
  if (car.ElevatorEnable < -15.0f) car.ElevatorEnable = -15.0f;
  m.Destination = m.OriginFloor * 25.0f + 25.0f - m.DistanceToTravel;
  const Single brakingPoint = m.RampFloors * 25.0f + m.Destination + 25.0f;
  if (brakingPoint >= car.CurrentLocation && RequestPending(m)) car.ElevatorDirection = 1;
}

void DownBraking(Module1& m, CarState& car, CarMover& mover) {
  mover.MoveCar(RateOf(car.ElevatorEnable));
  car.ElevatorEnable = car.ElevatorEnable + 0.25f;
  if (car.ElevatorEnable > 0.0f) car.ElevatorEnable = 0.0f;
  if (car.ElevatorEnable == 0.0f) car.ElevatorDirection = 0;
  if (RequestPending(m)) m.LevelingActive = BoolTrue;
}
}  // namespace

void MotionSteps(Module1& m, CarState& car, CarMover& mover) {
  // Each step sees what the steps before it left, so a run and its braking can chain
  // within one frame.
  if (car.ElevatorEnable >= 0.0f && car.ElevatorDirection == 1) UpRun(m, car, mover);
  if (car.ElevatorEnable > 0.0f && car.ElevatorDirection == -1) UpBraking(m, car, mover);
  if (car.ElevatorEnable <= 0.0f && car.ElevatorDirection == -1) DownRun(m, car, mover);
  if (car.ElevatorEnable < 0.0f && car.ElevatorDirection == 1) DownBraking(m, car, mover);
}

void ArrivalTest(Module1& m, const CarState& car) {
  // The target is worked out every frame, request or not, so its overflow check always runs.
  const Integer target = TargetHeight(m.GotoFloor);
  const Single lower = static_cast<Single>(static_cast<double>(target) - 0.3);
  const Single upper = static_cast<Single>(static_cast<double>(target) + 0.3);
  if (car.ElevatorEnable == 0.0f && m.LevelingActive == BoolTrue &&
      car.CurrentLocation > lower && car.CurrentLocation < upper) {
    m.LevelingActive = BoolFalse;
    m.GotoFloor = 0;
  }
}

void LevelingCreep(const Module1& m, const CarState& car, CarMover& mover) {
  if (m.LevelingActive != BoolTrue) return;
  const Single target = static_cast<Single>(TargetHeight(m.GotoFloor));
  // Both tests read the frame's start height, so at most one of them moves the car.
  if (car.CurrentLocation < target) mover.MoveCar(0.2f);
  if (car.CurrentLocation > target) mover.MoveCar(-0.2f);
}
