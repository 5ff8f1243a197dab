// Millions of frames of the real frame loop with a seeded random user: keys held for a while,
// "Go" clicks, "Sync" changes and a closed panel. The elevator's values must stay in their value
// sets in every frame, and nothing may raise an error.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "engine/Camera.h"
#include "tools/sim/RandomUser.h"
#include "tools/sim/Simulation.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
// Unoptimised and instrumented, a frame costs some twenty times more: a million frames still
// cover thousands of trips and hand-driven runs.
constexpr std::int64_t kFrames = 1'000'000;
#else
constexpr std::int64_t kFrames = 10'000'000;
#endif

// The seeded random user, who closes the panel once in the second half of the run.
Script RandomUser(std::uint64_t seed, std::int64_t frames) {
  std::istringstream text(RandomUserScript({seed, frames, /*closesPanel=*/true, /*closesView=*/false}));
  return ParseScript(text);
}

bool IsMultipleOfQuarter(float value) { return std::floor(value * 4.0f) == value * 4.0f; }

TEST(LongRun, TenMillionRandomFramesKeepTheElevatorsValuesInTheirSets) {
  Simulation sim(RandomUser(20240611u, kFrames), kFrames);
  std::int64_t frames = 0, moving = 0, trips = 0, failures = 0;
  float lowest = 0, highest = 0;
  std::int16_t lastGoto = 0;
  int heldBrake = 0;
  std::int64_t brakes = 0;
  KeyboardState& keyboard = sim.HeadlessEngine().Keyboard();
  sim.OnFrameEnd([&](std::int64_t frame) {
    ++frames;
    const CarState& car = sim.Program().Car;
    // Nothing bounds a hand-driven run, and far enough from the tower the floor index overflows,
    // as it should. The user who sees the car leave the tower brakes it for one frame.
    if (heldBrake) keyboard.Release(heldBrake);
    heldBrake = 0;
    if ((car.CurrentLocation > 10000 && car.ElevatorEnable > 0) ||
        (car.CurrentLocation < -5000 && car.ElevatorEnable < 0)) {
      heldBrake = car.ElevatorEnable > 0 ? 3 : 2;
      keyboard.Press(heldBrake);
      ++brakes;
    }
    const SharedElevatorState& shared = sim.State();
    const Vector3 camera = sim.Program().GetCamera()->GetPosition();
    const float values[] = {car.ElevatorEnable, car.CurrentLocation, shared.CurrentFloorExact,
                            shared.OriginFloor, shared.DistanceToTravel, shared.RampFloors,
                            shared.Destination, camera.X, camera.Y, camera.Z};
    bool ok = car.ElevatorEnable >= -15 && car.ElevatorEnable <= 15 &&
              IsMultipleOfQuarter(car.ElevatorEnable) &&
              (car.ElevatorDirection == -1 || car.ElevatorDirection == 0 ||
               car.ElevatorDirection == 1) &&
              (car.ElevatorDirection != 0 || car.ElevatorEnable == 0);
    for (float v : values) ok = ok && !std::isnan(v);
    if (!ok && ++failures <= 5)
      ADD_FAILURE() << "frame " << frame << ": ElevatorEnable " << car.ElevatorEnable
                    << ", ElevatorDirection " << car.ElevatorDirection << ", CurrentLocation "
                    << car.CurrentLocation << ", LevelingActive " << shared.LevelingActive;
    if (car.ElevatorEnable != 0) ++moving;
    if (lastGoto != 0 && shared.GotoFloor == 0) ++trips;
    lastGoto = shared.GotoFloor;
    lowest = std::min(lowest, car.CurrentLocation);
    highest = std::max(highest, car.CurrentLocation);
  });

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(sim.Run(), 0);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  EXPECT_EQ(frames, kFrames);
  EXPECT_EQ(failures, 0);
  EXPECT_TRUE(sim.Windows().Problems().empty());
  // The random user really rode: the run is worth nothing if the car mostly stood still.
  EXPECT_GT(moving, kFrames / 4);
  EXPECT_GT(trips, kFrames / 20000);
  EXPECT_GT(lowest, -5000 - 15 * 15);  // at most the braking distance beyond the turn
  EXPECT_LT(highest, 10000 + 15 * 15);
  std::printf("%lld frames in %.1f s; car moving in %lld, %lld arrivals, heights %g to %g, "
              "%lld brakes far from the tower\n",
              static_cast<long long>(frames), seconds, static_cast<long long>(moving),
              static_cast<long long>(trips), lowest, highest, static_cast<long long>(brakes));
}

}  // namespace
