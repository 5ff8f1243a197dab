// The elevator's stages one call at a time, from set-up values. Whole trips through the frame
// loop are in tests/sim.
#include "elevator/ElevatorSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "elevator/SyncSwitch.h"
#include "engine/Camera.h"
#include "engine/MeshGroup.h"
#include "tests/support/case_names/CaseName.h"

namespace {

// Stands in for the panel's checkbox; a test flips the flag directly, and it starts ticked so that
// the camera follows the car by default.
class FakeSync : public SyncSwitch {
 public:
  bool SyncTicked() override { return ticked; }
  bool ticked = true;
};

class Elevator : public testing::Test {
 protected:
  // The car standing at `height` since the previous frame, so its floor index is current.
  void StandAt(float height) {
    // MoveBy is relative, so the difference from the present height is what lands the car exactly
    // on the one asked for. The location field is separate from the mesh and has to be set as
    // well.
    car_.MoveBy(0, height - car_.GetPosition().Y, 0);
    state.CurrentLocation = height;
    FloorUpdate(m, state);
  }
  float CarY() const { return car_.GetPosition().Y; }

  SharedElevatorState m;
  CarState state;
  MeshGroup car_{"Elevator1"};
  Camera camera_;
  FakeSync sync_;
  // Declared last because members are constructed in order, and the mover needs the car, camera
  // and switch to exist first.
  CarMover mover{car_, camera_, sync_};
};

// The heights follow (floor + 1) * 25: floor -1 is at 0, floor 2 at 75, floor 5 at 150 and floor
// 10 at 275. The origin is the inverse, height / 25 - 1, and may be fractional.
struct TripStartCase {
  const char* name;
  float height;
  std::int16_t gotoFloor;
  std::int16_t directionBefore;
  std::int16_t direction;                 // after the trip start
  std::optional<float> origin;      // unset: OriginFloor and DistanceToTravel untouched
  float distance;
};

// Elevator already derives from testing::Test, so only the parameter interface is added; a second
// Test base would make the fixture ambiguous.
class TripStartRule : public Elevator, public testing::WithParamInterface<TripStartCase> {};

TEST_P(TripStartRule, StartsOnlyFromRestTowardAnotherFloor) {
  const TripStartCase& c = GetParam();
  StandAt(c.height);
  m.GotoFloor = c.gotoFloor;
  // Neither 99 nor 77 is the result of a row that starts a trip, so finding them afterwards proves
  // that the fields were not written.
  m.OriginFloor = 99.0f;  // an earlier trip's values
  m.DistanceToTravel = 77.0f;
  state.ElevatorDirection = c.directionBefore;
  TripStart(m, state);
  EXPECT_EQ(state.ElevatorDirection, c.direction);
  EXPECT_EQ(m.OriginFloor, c.origin.value_or(99.0f));
  EXPECT_EQ(m.DistanceToTravel, c.origin ? c.distance : 77.0f);
  EXPECT_EQ(state.ElevatorEnable, 0.0f);  // a trip begins with the speed it finds
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TripStartRule,
    testing::Values(
        TripStartCase{"LobbyToStorey2", 0.0f, 2, 0, 1, -1.0f, 75.0f},
        TripStartCase{"Storey5ToLobby", 150.0f, -1, 0, -1, 5.0f, 150.0f},
        TripStartCase{"OwnFloor", 150.0f, 5, 0, 0, std::nullopt, 0},
        // 74.8 is held as the float 74.80000305. Its floor index: 49.80000305 / 25 =
        // 1.992000122, whose nearest float is 1.99200010; the distance: 75 - 74.80000305 =
        // 0.19999695, exact in single precision.
        TripStartCase{"JustBelowStorey2", 74.8f, 2, 0, 1, 1.99200010f, 0.199996948f},
        TripStartCase{"JustAboveStorey2", 75.2f, 2, 0, 0, std::nullopt, 0},
        TripStartCase{"NoRequest", 150.0f, 0, 0, 0, std::nullopt, 0},
        TripStartCase{"RunningUp", 150.0f, -1, 1, 1, std::nullopt, 0},
        TripStartCase{"RunningDown", 150.0f, 10, -1, -1, std::nullopt, 0}),
    [](const testing::TestParamInfo<TripStartCase>& info) { return std::string(info.param.name); });

struct PhaseCase {
  const char* name;
  float enable;
  std::int16_t direction;
  float move;         // the motion steps' total move this frame
  float enableAfter;
};

// The sign of the speed against the direction tells running from braking: speed 10 with direction
// 1 speeds up, while speed 10 with direction -1 slows down.
class Phase : public Elevator, public testing::WithParamInterface<PhaseCase> {};

TEST_P(Phase, DirectionAndSpeedPickTheRule) {
  const PhaseCase& c = GetParam();
  StandAt(1000.0f);  // far from any braking point of the zero trip values
  state.ElevatorEnable = c.enable;
  state.ElevatorDirection = c.direction;
  // A frame moves the car by a fifth of the speed it came in with, and then the speed changes by
  // 0.25. At speed 10 the move is 10 / 5 = 2, not 10.25 / 5, and from rest the first frame moves
  // nothing. The speed stops growing at 15 either way.
  MotionSteps(m, state, mover);
  EXPECT_EQ(CarY() - 1000.0f, c.move);
  EXPECT_EQ(state.ElevatorEnable, c.enableAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Phase,
    testing::Values(PhaseCase{"UpRun", 10.0f, 1, 2.0f, 10.25f},
                    PhaseCase{"UpBraking", 10.0f, -1, 2.0f, 9.75f},
                    PhaseCase{"DownRunFromRest", 0.0f, -1, 0.0f, -0.25f},
                    PhaseCase{"DownRunAtTopSpeed", -15.0f, -1, -3.0f, -15.0f},
                    PhaseCase{"DownBraking", -10.0f, 1, -2.0f, -9.75f},
                    PhaseCase{"UpRunCapped", 15.0f, 1, 3.0f, 15.0f},
                    PhaseCase{"Idle", 0.0f, 0, 0.0f, 0.0f}),
    [](const testing::TestParamInfo<PhaseCase>& info) { return std::string(info.param.name); });

TEST_F(Elevator, BrakingWithoutARequestNeitherFiresNorArmsTheLeveling) {
  StandAt(5000.0f);  // far past the braking point of the zero trip values
  state.ElevatorEnable = 15.0f;
  state.ElevatorDirection = 1;
  MotionSteps(m, state, mover);
  EXPECT_EQ(state.ElevatorDirection, 1);
  state.ElevatorDirection = -1;
  // Braking takes 0.25 off per call, so 15 needs exactly 60 calls. The direction must be back to 0
  // by the end of the call that brings the speed to 0.
  for (int i = 0; i < 60; ++i) MotionSteps(m, state, mover);
  EXPECT_EQ(state.ElevatorEnable, 0.0f);
  EXPECT_EQ(state.ElevatorDirection, 0);
  EXPECT_FALSE(m.LevelingActive);
}

TEST_F(Elevator, UpBrakingChainsIntoTheSameFrame) {
  // Request pending and the braking point passed: step 1 then step 2 in one call.
  StandAt(200.0f);
  m.GotoFloor = 10;
  m.OriginFloor = -1.0f;
  m.DistanceToTravel = 275.0f;
  m.RampFloors = 3.0f;
  state.ElevatorEnable = 15.0f;
  state.ElevatorDirection = 1;
  // The first step moves 3, holds the speed at its cap of 15 and turns the direction to -1. That
  // lets the braking step run in the same call, moving 3 more and leaving 15 - 0.25 = 14.75.
  MotionSteps(m, state, mover);
  EXPECT_EQ(CarY(), 200.0f + 3.0f + 3.0f);  // 15 / 5, then the capped 15 / 5 again
  EXPECT_EQ(state.ElevatorEnable, 14.75f);
  EXPECT_EQ(state.ElevatorDirection, -1);
  EXPECT_TRUE(m.LevelingActive);
  // Floor 10 stands at 275, so this destination lies 35 below the requested floor.
  EXPECT_EQ(m.Destination, 240.0f);
}

struct WindowCase {
  float location;
  float enable;
  bool leveling;
  bool arrives;
};

class ArrivalWindow : public Elevator, public testing::WithParamInterface<WindowCase> {};

TEST_P(ArrivalWindow, NeedsRestLevelingAndAStrictlyInsideHeight) {
  const WindowCase& c = GetParam();
  m.GotoFloor = 2;  // T = 75
  m.LevelingActive = c.leveling;
  state.ElevatorEnable = c.enable;
  // The arrival test is given no mover, so the car's mesh can stay at 0 and only this field places
  // it.
  state.CurrentLocation = c.location;
  ArrivalTest(m, state);
  EXPECT_EQ(m.GotoFloor, c.arrives ? 0 : 2);
  // Arrival clears the request and the leveling flag together; a miss must leave both as they
  // were.
  EXPECT_EQ(m.LevelingActive, !c.arrives && c.leveling);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, ArrivalWindow,
    // The bounds are 74.7 and 75.3 rounded to single precision, 74.69999695 and 75.30000305:
    // a car at either does not arrive, and one at the float next inside each does, so that
    // the window's edges stand exactly there and not a float further in or out.
    testing::Values(WindowCase{74.69999695f, 0.0f, true, false},
                    WindowCase{std::nextafter(74.69999695f, 75.0f), 0.0f, true, true},
                    WindowCase{74.8f, 0.0f, true, true},
                    WindowCase{75.0f, 0.0f, true, true}, WindowCase{75.2f, 0.0f, true, true},
                    WindowCase{std::nextafter(75.30000305f, 75.0f), 0.0f, true, true},
                    WindowCase{75.30000305f, 0.0f, true, false},
                    WindowCase{75.0f, 0.25f, true, false},  // a braking car passes through
                    WindowCase{75.0f, 0.0f, false, false}),  // never levelled: the request stays
    [](const testing::TestParamInfo<WindowCase>& info) {
      const WindowCase& c = info.param;
      return "At" + NumberName(c.location) + "_Speed" + NumberName(c.enable) +
             (c.leveling ? "_Leveling" : "_NotLeveling");
    });

struct CreepCase {
  float location;
  bool leveling;
  float move;
};

class Creep : public Elevator, public testing::WithParamInterface<CreepCase> {};

// The fifth is 0.2 of a unit, not a share of the distance: at 70 the target of 75 is 5 away, yet
// the car moves 0.2. On the target, or without leveling, it does not move.
TEST_P(Creep, MovesAFifthTowardTheTarget) {
  const CreepCase& c = GetParam();
  // Moving the mesh directly bypasses the mover, so the camera stays at 0 and its height
  // afterwards is the creep's move alone.
  car_.MoveBy(0, c.location, 0);
  m.GotoFloor = 2;
  m.LevelingActive = c.leveling;
  state.CurrentLocation = c.location;
  LevelingCreep(m, state, mover);
  EXPECT_EQ(CarY(), c.location + c.move);
  EXPECT_EQ(camera_.GetPosition().Y, c.move);  // Sync ticked: the camera rides along
}

INSTANTIATE_TEST_SUITE_P(Cases, Creep,
                         testing::Values(CreepCase{70.0f, true, 0.2f}, CreepCase{80.0f, true, -0.2f},
                                         CreepCase{75.0f, true, 0.0f}, CreepCase{70.0f, false, 0.0f}),
                         [](const testing::TestParamInfo<CreepCase>& info) {
                           return "From" + NumberName(info.param.location) +
                                  (info.param.leveling ? "_Leveling" : "_NotLeveling");
                         });

// The switch is read at each move, so ticking it takes effect on the next one. The camera does not
// catch up on what it missed: after two moves of 3 it is at 3, while the car has moved 6.
TEST_F(Elevator, MoveCarLeavesTheCameraWhenSyncIsOff) {
  sync_.ticked = false;
  mover.MoveCar(3.0f);
  EXPECT_EQ(CarY(), 3.0f);
  EXPECT_EQ(camera_.GetPosition().Y, 0.0f);
  sync_.ticked = true;
  mover.MoveCar(3.0f);
  EXPECT_EQ(camera_.GetPosition().Y, 3.0f);
}

}  // namespace
