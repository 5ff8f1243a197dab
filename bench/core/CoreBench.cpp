// Costs of the work that does not depend on the renderer: building the tower into the engine,
// one pass of the frame loop with the elevator running, and formatting the status report.
#include <benchmark/benchmark.h>

#include <sstream>

#include "elevator/CarState.h"
#include "elevator/SharedElevatorState.h"
#include "panel/StatusReport.h"
#include "app/session/Script.h"
#include "tools/sim/Simulation.h"

namespace {

Script ScriptOf(const char* text) {
  std::istringstream in(text);
  return ParseScript(in);
}

// The whole start-up on the headless engine: five groups, ten textures, 3316 panels.
void BM_StartUpAndBuild(benchmark::State& state) {
  for (auto _ : state) {
    Simulation sim(Script{}, 1);
    benchmark::DoNotOptimize(sim.Run());
  }
}
BENCHMARK(BM_StartUpAndBuild)->Unit(benchmark::kMillisecond);

// Frames of the loop while the car makes trips up and down the tower. Each run includes one
// start-up, well under a hundredth of the time of its 20000 frames.
void BM_FrameLoop(benchmark::State& state) {
  constexpr std::int64_t kFrames = 20000;
  for (auto _ : state) {
    Simulation sim(ScriptOf("1 go 137\n5000 go 1\n10000 go 70\n15000 go 2\n"), kFrames);
    benchmark::DoNotOptimize(sim.Run());
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMillisecond);

void BM_StatusReportText(benchmark::State& state) {
  CarState car{14.75f, -1, 1234.567f};
  SharedElevatorState m;
  m.CurrentFloor = 48;
  m.DistanceToTravel = 3450.0f;
  m.Destination = 3415.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(StatusReportText(car, m));
    car.CurrentLocation += 0.05f;
  }
}
BENCHMARK(BM_StatusReportText);

}  // namespace

BENCHMARK_MAIN();
