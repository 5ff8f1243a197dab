// What the renderer's culling costs the main thread at each benchmark pose: Collect alone, on
// the whole tower built into the headless engine, with no window and no OpenGL.
#include <benchmark/benchmark.h>

#include "building/BuildTower.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/MeshGroup.h"
#include "engine/Scene.h"
#include "engine/TextureFactory.h"
#include "engine/visibility/ViewMath.h"
#include "engine/visibility/Visibility.h"
#include "engine/headless/HeadlessBackend.h"
#include "tests/support/tower/TowerPoses.h"

namespace {

constexpr int kWidth = 696, kHeight = 528;

// The benchmark library may call this several times while it settles on an iteration count, and
// each call builds the tower anew. Only the loop over state is timed, so the building does not
// count.
void BM_Collect(benchmark::State& state, const TowerPose& pose) {
  HeadlessBackend backend;
  Engine engine(backend);
  Scene scene(engine);
  Camera camera(engine);
  TextureFactory textures(engine);
  const MeshGroups groups = CreateMeshGroups(scene);
  scene.SetViewRange(90, 10000);
  LoadTextures(textures);
  std::int16_t storey = 0;
  BuildTower(groups, engine.Globals(), storey, [](const std::string&) {});

  std::vector<Visibility::Group> vis;
  for (const auto& group : scene.Groups()) {
    const Vector3 p = group->GetPosition();
    // Holds the address of the group's panels but a copy of its position, so the scene must
    // outlive vis and a moved group needs its entry refreshed.
    vis.push_back({&group->Panels(), {p.X, p.Y, p.Z}});
  }
  Visibility visibility;
  visibility.Build(vis);
  // MoveBy takes a distance, so the car's present height is subtracted: from 100 to a pose at 250
  // it moves by 150. The move comes after Build, which sees the car at its starting place.
  groups.Elevator1->MoveBy(0, pose.carY - groups.Elevator1->GetPosition().Y, 0);
  // vis was filled in the order of scene.Groups(), so the same index names the same group in both.
  for (std::size_t g = 0; g < vis.size(); ++g) {
    const Vector3 p = scene.Groups()[g]->GetPosition();
    vis[g].position = {p.X, p.Y, p.Z};
  }
  visibility.Update(vis);
  camera.SetPosition(pose.eye.X, pose.eye.Y, pose.eye.Z);
  camera.LookAt(pose.target.X, pose.target.Y, pose.target.Z);
  const ViewSetup view =
      MakeViewSetup(camera.GetPosition(), camera.Forward(), camera.Up(), scene.FieldOfView(),
                    double(kWidth) / kHeight, 1.0, scene.FarDistance(), kWidth, kHeight);
  std::vector<Visibility::Hit> hits;
  for (auto _ : state) {
    visibility.Collect(view, vis, hits);
    benchmark::DoNotOptimize(hits.data());
  }
  // The hits left by the last Collect; each pass has the same view and positions.
  state.counters["panels"] = double(hits.size());
}

// Initialising this constant registers one benchmark per pose before main runs, so they are known
// when the library starts.
const bool kRegistered = [] {
  for (const TowerPose& pose : BenchmarkPoses())
    benchmark::RegisterBenchmark((std::string("BM_Collect/") + pose.name).c_str(), BM_Collect, pose)
        ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
