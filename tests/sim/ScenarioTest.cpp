// Whole trips through the real start-up and frame loop on the headless engine, checked against
// the elevator's documented figures. Trip frames count from 1 at the trip's first frame, which
// is the loop frame after the one whose event step delivered "Go" (see TripFrame).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "tests/sim/ScenarioSupport.h"

namespace {

std::string GoScript(int slider) { return "2 go " + std::to_string(slider) + "\n"; }

// The first trip frame from `from` on that satisfies `pred`, or 0.
template <class Pred>
std::int64_t FirstTripFrame(const std::vector<FrameRecord>& run, Pred pred, std::int64_t from = 1) {
  for (std::int64_t t = from; kGoFrame + t <= std::int64_t(run.size()); ++t)
    if (pred(TripFrame(run, t))) return t;
  return 0;
}

std::int64_t ArrivalFrame(const std::vector<FrameRecord>& run) {
  return FirstTripFrame(run, [](const FrameRecord& r) { return r.state.GotoFloor == 0; });
}

struct TripCase {
  const char* name;
  float placeAt;
  int slider;
  std::int64_t frames;
  // Braking test: the frame it fires in, that frame's start height, Destination then.
  std::int64_t brakeFrame;  // 0: not checked
  std::optional<float> brakeStart;
  std::optional<float> destination;
  // Braking ends (speed 0): the frame and, roughly, the car's height after it.
  std::int64_t brakeEndFrame;  // 0: not checked
  std::optional<float> brakeEndHeight;
  double brakeEndTolerance;
  // Arrival: the frame and, roughly, its start height.
  std::int64_t arrivalFrame;
  float arrivalStart;
};

class Trip : public testing::TestWithParam<TripCase> {};

TEST_P(Trip, BrakesAndArrivesAsDocumented) {
  const TripCase& c = GetParam();
  const auto run = RunScenario(GoScript(c.slider), c.frames, c.placeAt);
  const int direction = c.slider == 1 || c.slider * 25 + 25 < c.placeAt ? -1 : 1;

  // The braking test fires in the first frame whose direction ends against the run.
  const std::int64_t brake = FirstTripFrame(
      run, [&](const FrameRecord& r) { return r.car.ElevatorDirection == -direction; });
  ASSERT_GT(brake, 0);
  if (c.brakeFrame) {
    EXPECT_EQ(brake, c.brakeFrame);
  }
  if (c.brakeStart) {
    EXPECT_EQ(TripFrame(run, brake).start, *c.brakeStart);
  }
  if (c.destination) {
    EXPECT_EQ(TripFrame(run, brake).state.Destination, *c.destination);
  }

  const std::int64_t brakeEnd = FirstTripFrame(
      run, [](const FrameRecord& r) { return r.car.ElevatorEnable == 0.0f; }, brake);
  ASSERT_GT(brakeEnd, 0);
  if (c.brakeEndFrame) {
    EXPECT_EQ(brakeEnd, c.brakeEndFrame);
  }
  if (c.brakeEndHeight) {
    EXPECT_NEAR(TripFrame(run, brakeEnd).carY, *c.brakeEndHeight, c.brakeEndTolerance);
  }

  const std::int64_t arrival = ArrivalFrame(run);
  EXPECT_EQ(arrival, c.arrivalFrame);
  ASSERT_GT(arrival, 0);
  EXPECT_NEAR(TripFrame(run, arrival).start, c.arrivalStart, 0.01);
  EXPECT_FALSE(TripFrame(run, arrival).state.LevelingActive);
  // Arrived means at rest: the car does not move after the trip.
  EXPECT_EQ(run.back().carY, TripFrame(run, arrival).carY);
  EXPECT_EQ(run.back().car.ElevatorDirection, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, Trip,
    testing::Values(
        TripCase{"Storey10FromLobby", 0.0f, 10, 200, 92, 181.5f, 240.0f, 151, 281.0f, 0.25, 180, 275.2f},
        TripCase{"Storey2FromLobby", 0.0f, 2, 90, 38, 33.3f, 40.0f, 75, 75.8f, 0.01, 79, 75.2f},
        TripCase{"Storey137FromLobby", 0.0f, 137, 1250, 0, {}, {}, 0, {}, 0, 1235, 3450.2f},
        TripCase{"LobbyFromStorey137", 3450.0f, 1, 1230, 0, 109.5f, 0.0f, 0, {}, 0, 1219, 0.2f},
        TripCase{"OneUpFromStorey2", 75.0f, 3, 60, 0, 82.65f, {}, 0, 96.85f, 0.01, 50, 99.85f}),
    [](const testing::TestParamInfo<TripCase>& info) { return std::string(info.param.name); });

TEST(UpRun, FirstFramesRampToTopSpeed) {
  const auto run = RunScenario(GoScript(10), 70);
  // Moves 0, 0.05, 0.1: the first frame of a run from rest does not move the car.
  EXPECT_EQ(TripFrame(run, 1).carY, 0.0f);
  EXPECT_EQ(TripFrame(run, 2).carY, 0.05f);
  EXPECT_EQ(TripFrame(run, 3).carY, 0.05f + 0.1f);
  EXPECT_EQ(TripFrame(run, 59).car.ElevatorEnable, 14.75f);
  EXPECT_EQ(TripFrame(run, 60).car.ElevatorEnable, 15.0f);
  EXPECT_EQ(TripFrame(run, 60).start, 85.55f);
  EXPECT_FLOAT_EQ(TripFrame(run, 60).state.RampFloors, 3.422f);
  // From then on 3 a frame, and the ramp measure keeps its value.
  EXPECT_EQ(TripFrame(run, 62).carY - TripFrame(run, 61).carY, 3.0f);
  EXPECT_EQ(TripFrame(run, 62).state.RampFloors, TripFrame(run, 60).state.RampFloors);
  // The report shows the speed the car is about to move with: 14.75 and its rate 2.95.
  EXPECT_EQ(TripFrame(run, 60).report[0], " 14.75");
  EXPECT_EQ(TripFrame(run, 60).report[6], " 2.95");
}

TEST(Storey2FromLobby, BrakesBeforeTheCap) {
  const auto run = RunScenario(GoScript(2), 40);
  const FrameRecord& brake = TripFrame(run, 38);
  EXPECT_EQ(brake.report[0], " 9.25");  // the speed at that frame's start
  EXPECT_FLOAT_EQ(brake.state.RampFloors, 1.332f);
  // The chained braking step leaves the speed where the frame found it.
  EXPECT_EQ(brake.car.ElevatorEnable, 9.25f);
  EXPECT_EQ(brake.car.ElevatorDirection, -1);
  EXPECT_TRUE(brake.state.LevelingActive);
}

TEST(OneUpFromStorey2, RepeatedTripStartsGainAQuarterAFrame) {
  const auto run = RunScenario(GoScript(3), 60, 75.0f);
  const std::int64_t arrival = ArrivalFrame(run);
  ASSERT_EQ(arrival, 50);
  EXPECT_NEAR(TripFrame(run, arrival).carY, 99.9f, 0.01);
  // Short of the floor the trip start fires again each frame: 0.05 chained plus 0.2 creep.
  EXPECT_NEAR(TripFrame(run, arrival - 1).carY - TripFrame(run, arrival - 2).carY, 0.25, 1e-4);
  EXPECT_EQ(TripFrame(run, arrival - 1).state.OriginFloor,
            TripFrame(run, arrival - 2).state.CurrentFloorExact);
}

TEST(OneDownFromStorey3, BrakesInTheFirstFrameThenCreeps) {
  const auto run = RunScenario(GoScript(2), 160, 100.0f);
  const FrameRecord& first = TripFrame(run, 1);
  EXPECT_EQ(first.car.ElevatorDirection, 0);
  EXPECT_EQ(first.car.ElevatorEnable, 0.0f);
  EXPECT_TRUE(first.state.LevelingActive);
  // The braking step's -0.05 and the creep's -0.2.
  EXPECT_EQ(first.carY, 100.0f - 0.05f - 0.2f);
  const std::int64_t arrival = ArrivalFrame(run);
  // "Some 125 frames" of creep.
  EXPECT_GE(arrival, 115);
  EXPECT_LE(arrival, 130);
  EXPECT_GT(TripFrame(run, arrival).start, 74.7f);
  EXPECT_LT(TripFrame(run, arrival).start, 75.3f);
}

TEST(RequestChangedDuringRun, BrakesForTheOldTargetThenGoesDown) {
  // 137 requested; 10 requested in the event step of the run's 300th frame.
  const auto run = RunScenario("2 go 137\n302 go 10\n", 2600);
  const FrameRecord& at300 = TripFrame(run, 300);
  EXPECT_EQ(at300.car.ElevatorDirection, 1);
  // The up run stops near 3438, the creep having pulled down all through its braking.
  const std::int64_t stop = FirstTripFrame(
      run, [](const FrameRecord& r) { return r.car.ElevatorDirection == 0; }, 301);
  ASSERT_GT(stop, 0);
  EXPECT_NEAR(TripFrame(run, stop).carY, 3438.0f, 1.0);
  // Next frame a down trip starts with the leveling still armed.
  const FrameRecord& down = TripFrame(run, stop + 1);
  EXPECT_EQ(down.car.ElevatorDirection, -1);
  EXPECT_TRUE(down.state.LevelingActive);
  EXPECT_EQ(down.state.GotoFloor, 10);
  const std::int64_t arrival = ArrivalFrame(run);
  ASSERT_GT(arrival, stop);
  // "About 275.2": with the creep's 0.2 summed into every frame of the down trip the exact
  // float sums give 275.237.
  EXPECT_NEAR(TripFrame(run, arrival).start, 275.237f, 1e-3);
}

TEST(RequestWhileCreeping, StartsATripAtOnceWithTheLevelingStillArmed) {
  // Storey 2 from the lobby creeps down from trip frame 76 to 78; storey 10 is requested in
  // trip frame 76's event step.
  const auto run = RunScenario("2 go 2\n78 go 10\n", 300);
  ASSERT_EQ(TripFrame(run, 76).car.ElevatorDirection, 0);
  ASSERT_TRUE(TripFrame(run, 76).state.LevelingActive);
  const FrameRecord& next = TripFrame(run, 77);
  EXPECT_EQ(next.car.ElevatorDirection, 1);
  EXPECT_TRUE(next.state.LevelingActive);
  EXPECT_EQ(next.state.GotoFloor, 10);
  // The creep now pulls up, toward the new target: +0.2 on top of the run's first move of 0.
  EXPECT_NEAR(next.carY - TripFrame(run, 76).carY, 0.2f, 1e-4);
  const std::int64_t arrival = ArrivalFrame(run);
  ASSERT_GT(arrival, 77);
  EXPECT_GT(TripFrame(run, arrival).start, 274.7f);
  EXPECT_LT(TripFrame(run, arrival).start, 275.3f);
}

TEST(DirectionKeys, KeyOneRunsUpUntilKeyTwoBrakesWithoutLeveling) {
  // Key 1 held in loop frame 2 only; key 2 in loop frame 300. No request.
  const auto run = RunScenario("2 keys Digit1\n300 keys Digit2\n", 420);
  const auto at = [&](std::int64_t frame) -> const FrameRecord& {
    return run.at(static_cast<std::size_t>(frame - 1));
  };
  EXPECT_EQ(at(2).car.ElevatorDirection, 1);
  EXPECT_EQ(at(2).carY, 0.0f);
  EXPECT_EQ(at(61).car.ElevatorEnable, 15.0f);
  EXPECT_EQ(at(299).carY - at(298).carY, 3.0f);
  EXPECT_EQ(at(299).car.ElevatorDirection, 1);  // the direction stays after the release
  // 60 frames of braking from 15: frames 300 to 359.
  EXPECT_GT(at(358).car.ElevatorEnable, 0.0f);
  EXPECT_EQ(at(359).car.ElevatorEnable, 0.0f);
  EXPECT_EQ(at(359).car.ElevatorDirection, 0);
  for (const FrameRecord& r : run) EXPECT_FALSE(r.state.LevelingActive);
  EXPECT_EQ(at(420).carY, at(359).carY);
}

TEST(DirectionKeys, KeyTwoAtTheLobbyRunsBelowIt) {
  const auto run = RunScenario("2 keys Digit2\n", 100);
  EXPECT_EQ(run.back().car.ElevatorDirection, -1);
  EXPECT_EQ(run.back().car.ElevatorEnable, -15.0f);
  // Frames 2 to 100: 60 ramping to -15 (0, -0.05, ..., -2.95: -88.5 in all), then 39 at -3.
  EXPECT_EQ(run.back().carY, -205.5f);
  EXPECT_EQ(run.back().report[2], "-10");  // the floor index goes on down: -(236.5 - 25) / 25
}

TEST(DirectionKeys, KeyWhileARequestIsPendingPreemptsTheTripStart) {
  // Car idle at storey 5 with an old trip's values left; key 1 and a request in one frame.
  const auto run = RunScenario("2 go 1\n3 keys Digit1\n", 3, 150.0f);
  // Frame 3 is the down trip's first frame: key 1 has set direction 1 before the trip start.
  EXPECT_EQ(run.at(2).state.OriginFloor, 0.0f);
  EXPECT_EQ(run.at(2).state.DistanceToTravel, 0.0f);
}

TEST(Request, ForTheCarsOwnFloorStartsNothing) {
  const auto run = RunScenario("2 go 5\n", 20, 150.0f);
  for (std::size_t i = 1; i < run.size(); ++i) {
    const FrameRecord& r = run[i];
    EXPECT_EQ(r.carY, 150.0f);
    EXPECT_EQ(r.car.ElevatorDirection, 0);
  }
  EXPECT_EQ(run.back().state.GotoFloor, 5);
  EXPECT_FALSE(run.back().state.LevelingActive);
}

TEST(Request, JustBelowAFloorTravelsTheSingleDifference) {
  const auto run = RunScenario("2 go 2\n", 3, 74.8f);
  EXPECT_EQ(run.at(1).state.CurrentFloor, 1);
  EXPECT_EQ(TripFrame(run, 1).state.DistanceToTravel, 75.0f - 74.8f);
}

TEST(Sync, CameraRidesAlongOnlyWhileTicked) {
  // Untick in frame 40's event step, tick again in frame 50's.
  const auto run = RunScenario("2 go 10\n40 sync 0\n50 sync 1\n", 60);
  const auto at = [&](std::int64_t frame) -> const FrameRecord& {
    return run.at(static_cast<std::size_t>(frame - 1));
  };
  EXPECT_EQ(at(40).camera.Y - 10.0f, at(40).carY);
  EXPECT_EQ(at(45).camera.Y, at(40).camera.Y);
  EXPECT_GT(at(45).carY, at(40).carY);
  EXPECT_NEAR(at(55).camera.Y - at(50).camera.Y, at(55).carY - at(50).carY, 1e-3);
}

TEST(ClosePanel, TripGoesOnAndSyncComesBackTicked) {
  const auto run = RunScenario("2 go 10\n3 sync 0\n20 close-panel\n21 go 137\n", 200);
  EXPECT_EQ(run.back().state.GotoFloor, 0);  // the go after closing is lost
  EXPECT_NEAR(run.back().carY, 275.2f, 0.01);
  EXPECT_EQ(run.at(10).camera.Y, 10.0f);  // unsynced before the close
  EXPECT_GT(run.at(30).camera.Y, 10.0f);  // followed again after it
}

}  // namespace
