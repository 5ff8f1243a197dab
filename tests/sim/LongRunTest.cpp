// Millions of frames of the real frame loop with a seeded random user: keys held for a while,
// "Go" clicks, "Sync" changes and a closed panel. The elevator's values must stay in their value
// sets in every frame, and nothing may raise an error.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

#include "engine/Camera.h"
#include "tools/sim/Simulation.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
// Unoptimised and instrumented, a frame costs some twenty times more: a million frames still
// cover thousands of trips and hand-driven runs.
constexpr std::int64_t kFrames = 1'000'000;
#else
constexpr std::int64_t kFrames = 10'000'000;
#endif

// The camera keys and the two direction keys; Escape and F1 would end the run or write files.
constexpr int kCameraKeys[] = {200, 208, 205, 203, 201, 209, 199, 207};
constexpr int kDirectionKeys[] = {2, 3};

Script RandomUser(std::uint32_t seed, std::int64_t frames) {
  std::mt19937 random(seed);
  const auto between = [&](std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(random);
  };
  Script script;
  const std::int64_t panelClosedAt = between(frames / 2, frames - 1);
  bool panelClosed = false;
  for (std::int64_t frame = 1; frame < frames;) {
    ScriptEvent event;
    event.first = frame;
    event.last = frame;
    const std::int64_t roll = between(0, 99);
    if (!panelClosed && frame >= panelClosedAt) {
      event.kind = ScriptEvent::Kind::ClosePanel;
      panelClosed = true;
    } else if (roll < 45) {
      event.kind = ScriptEvent::Kind::Keys;
      event.last = std::min(frames - 1, frame + between(0, 40));
      for (std::int64_t n = between(1, 3); n > 0; --n)
        event.codes.push_back(kCameraKeys[between(0, std::size(kCameraKeys) - 1)]);
    } else if (roll < 60) {
      // A hand-driven run, and later the other key, which brakes it.
      event.kind = ScriptEvent::Kind::Keys;
      const std::int64_t key = between(0, 1);
      event.codes.push_back(kDirectionKeys[key]);
      ScriptEvent brake = event;
      brake.first = brake.last = std::min(frames - 1, frame + between(1, 900));
      brake.codes = {kDirectionKeys[1 - key]};
      script.events.push_back(std::move(event));
      script.events.push_back(std::move(brake));
      frame += between(1, 60);
      continue;
    } else if (roll < 85) {
      event.kind = ScriptEvent::Kind::Go;
      event.value = static_cast<int>(between(1, 138));
    } else {
      event.kind = ScriptEvent::Kind::Sync;
      event.value = static_cast<int>(between(0, 1));
    }
    script.events.push_back(std::move(event));
    // Now a burst of actions, now a long ride left alone.
    frame += between(0, 9) == 0 ? between(200, 4000) : between(1, 60);
  }
  return script;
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
