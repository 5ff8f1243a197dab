// What the frame's CPU half costs the main thread at each benchmark pose: the frame builder
// (the culling, the draw list) on the whole tower built into the headless engine, with no
// window and no OpenGL.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/frame/FrameDraw.h"
#include "tests/support/tower/HeadlessTowerView.h"
#include "tests/support/tower/TowerPoses.h"

namespace {

constexpr int kWidth = 696, kHeight = 528;

void BM_Frame(benchmark::State& state, const TowerPose& pose) {
  HeadlessTowerView view(kWidth, kHeight);
  // The first frame where start-up leaves the car, as the program's: the car then moves, and
  // its group is the moving one, not one of the still occluders.
  view.Frame();
  view.SetPose(pose);
  int panels = 0;
  for (auto _ : state) {
    const FrameDraw& frame = view.Frame();
    benchmark::DoNotOptimize(frame.hits.data());
    panels = frame.panels;
  }
  state.counters["panels"] = double(panels);
}

const bool kRegistered = [] {
  for (const TowerPose& pose : BenchmarkPoses())
    benchmark::RegisterBenchmark((std::string("BM_Frame/") + pose.name).c_str(), BM_Frame, pose)
        ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
