// ascentor-bench: the real renderer in a real window on the real tower. For each pose it
// times a fixed number of frames after a warm-up, in blocks that alternate with as many fill
// frames (one textured quad over the whole view, same shader, filtering and depth test), each
// pose's ratio taken against its own fill frames; beside them, in the same run, an empty frame
// (clear and present), a bare start-up (context, clear, present) and the start-up of one
// textured quad (context, one picture, the fill quad, present). Then the scripted journeys
// (journeys/*.txt beside the program, in the runner's script format), each run through the
// program's own start-up and frame loop at each view scale, every frame timed against fill
// frames taken between them in the same window.
//
//   ascentor-bench [--frames N] [--warmup N] [--runs N] [--png DIR] [--no-culling]
//                  [--pose NAME] [--journeys NAME,...|none] [--scales 1,2] [--passes N]
//                  [--frame-log DIR]
//   ascentor-bench compare POSES
//   ascentor-bench frames POSES      (one frame a pose, for journey_instructions.py to count)
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/WindowSystem.h"
#include "bench/render/BenchTiming.h"
#include "bench/render/CompareCommand.h"
#include "bench/render/FillQuad.h"
#include "bench/render/FramesCommand.h"
#include "bench/render/JourneyRun.h"
#include "building/BuildTower.h"
#include "engine/MeshGroup.h"
#include "engine/RuntimeError.h"
#include "engine/gl/GlSurfaceFormat.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/Scene.h"
#include "engine/TextureFactory.h"
#include "tests/support/tower/TowerView.h"
#if __has_include("tools/sim/Simulation.h")
#include "tools/sim/Simulation.h"
#define BENCH_HAVE_SIM 1
#endif

namespace {

constexpr int kWidth = kViewClientWidth, kHeight = kViewClientHeight;

struct Sample {
  std::vector<double> wall, cpu;
};
void Append(Sample& to, const Sample& from) {
  to.wall.insert(to.wall.end(), from.wall.begin(), from.wall.end());
  to.cpu.insert(to.cpu.end(), from.cpu.begin(), from.cpu.end());
}

Sample Time(int warmup, int frames, const std::function<void()>& frame) {
  for (int i = 0; i < warmup; ++i) frame();
  Sample s;
  for (int i = 0; i < frames; ++i) {
    const double w0 = WallMs(), c0 = CpuMs();
    frame();
    s.wall.push_back(WallMs() - w0);
    s.cpu.push_back(CpuMs() - c0);
  }
  return s;
}

double BareStartupMs() {
  QWindow window;
  window.setSurfaceType(QSurface::RasterGLSurface);
  window.setFormat(ViewSurfaceFormat());
  window.resize(kWidth, kHeight);
  window.create();
  ShowAndWaitExposed(window);
  const double t0 = WallMs();
  QOpenGLContext context;
  context.setFormat(ViewSurfaceFormat());
  context.create();
  context.makeCurrent(&window);
  QOpenGLFunctions* gl = context.functions();
  gl->glViewport(0, 0, kWidth, kHeight);
  gl->glClearColor(0.5f, 0.5f, 0.5f, 1);
  gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  context.swapBuffers(&window);
  gl->glFinish();
  return WallMs() - t0;
}

// Device selection to the first presented frame, as the program starts: the window is
// already on the screen, as the program's is when it prints its first line.
double StartupMs(const std::string& folder) {
  TowerView view(kWidth, kHeight);
  const double t0 = WallMs();
  view.Start(folder);
  view.Build(folder);
  view.SetPose(BenchmarkPoses().front());
  view.Frame();
  view.Device().LastFrameStats();
  return WallMs() - t0;
}

// The least that a first picture drawn with the tower's shader costs: the window's context,
// one of the tower's pictures, and one quad over the whole view with it, presented. The tower's
// start-up can come near this, not under it.
double QuadStartupMs(const std::string& folder) {
  TowerView view(kWidth, kHeight);
  const double t0 = WallMs();
  view.Start();
  Engine& engine = view.GetEngine();
  engine.SetSearchFolder(folder);
  TextureFactory(engine).LoadTexture("marbl3.bmp", "Marble3", -1, -1, 0, -1, -1);
  engine.ClearFrame(false);
  RenderFillQuad(view.Device(), engine.Textures(), engine.Textures().Find("Marble3"), 8.0f);
  engine.PresentFrame();
  return WallMs() - t0;
}

double HeadlessBuildMs(const std::string& folder) {
  HeadlessBackend backend;
  const double t0 = WallMs();
  Engine engine(backend);
  Scene scene(engine);
  TextureFactory textures(engine);
  engine.SetSearchFolder(folder);
  const MeshGroups groups = CreateMeshGroups(scene);
  scene.SetViewRange(90, 10000);
  LoadTextures(textures);
  std::int16_t storey = 0;
  BuildTower(groups, engine.Globals(), storey, [](const std::string&) {});
  return WallMs() - t0;
}

// The journeys the benchmark draws, in this order.
const std::vector<std::string> kJourneys = {"sync_ride", "storey_walks", "shaft_rise",
                                            "outside_flight"};

std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> items;
  std::size_t begin = 0;
  while (begin <= list.size()) {
    const std::size_t comma = std::min(list.find(',', begin), list.size());
    if (comma > begin) items.push_back(list.substr(begin, comma - begin));
    begin = comma + 1;
  }
  return items;
}

void SavePng(GlBackend& device, const std::string& path) {
  int w = 0, h = 0;
  const std::vector<std::uint8_t> rgb = device.ReadPixels(w, h);
  QImage(rgb.data(), w, h, w * 3, QImage::Format_RGB888).save(QString::fromStdString(path));
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 60, warmup = 15, runs = 5;
  std::string pngDir;
  bool culling = true;
  std::string only;  // time this pose alone, as when profiling it
  std::vector<std::string> journeys = kJourneys;
  std::vector<int> scales = {1, 2};
  // Each journey once by default: its frames are set against fill frames timed among them,
  // which share whatever the machine did meanwhile; more passes take each frame's least.
  int passes = 1;
  std::string frameLogDir;  // every journey frame's time and pose, one file per journey and scale
  if (argc == 3 && (std::string(argv[1]) == "compare" || std::string(argv[1]) == "frames")) {
    QGuiApplication app(argc, argv);
    const std::string folder = QCoreApplication::applicationDirPath().toStdString();
    try {
      return std::string(argv[1]) == "compare" ? CompareCommand(argv[2], folder, kWidth, kHeight)
                                               : FramesCommand(argv[2], folder, kWidth, kHeight);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "ascentor-bench: %s\n", e.what());
      return 1;
    }
  }
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", arg.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--frames") frames = std::max(1, std::atoi(next().c_str()));
    else if (arg == "--warmup") warmup = std::max(0, std::atoi(next().c_str()));
    else if (arg == "--runs") runs = std::max(1, std::atoi(next().c_str()));
    else if (arg == "--png") pngDir = next();
    else if (arg == "--no-culling") culling = false;
    else if (arg == "--pose") only = next();
    else if (arg == "--journeys") {
      const std::string list = next();
      journeys = list == "none" ? std::vector<std::string>{} : SplitList(list);
    } else if (arg == "--passes") {
      passes = std::max(1, std::atoi(next().c_str()));
    } else if (arg == "--frame-log") {
      frameLogDir = next();
    } else if (arg == "--scales") {
      scales.clear();
      for (const std::string& item : SplitList(next())) scales.push_back(std::atoi(item.c_str()));
      if (std::any_of(scales.begin(), scales.end(), [](int k) { return k < 1 || k > 4; })) {
        std::fprintf(stderr, "--scales takes view scales from 1 to 4\n");
        return 2;
      }
    } else {
      std::fprintf(stderr,
                   "usage: ascentor-bench [--frames N] [--warmup N] [--runs N] [--png DIR] "
                   "[--no-culling] [--pose NAME] [--journeys NAME,...|none] [--scales 1,2]\n"
                   "                      [--passes N] [--frame-log DIR]\n"
                   "       ascentor-bench compare POSES\n"
                   "       ascentor-bench frames POSES\n");
      return 2;
    }
  }
  QGuiApplication app(argc, argv);
  const std::string folder = QCoreApplication::applicationDirPath().toStdString();
  try {
    std::vector<double> bare, quad, startup;
    for (int r = 0; r < runs; ++r) {
      bare.push_back(BareStartupMs());
      quad.push_back(QuadStartupMs(folder));
      startup.push_back(StartupMs(folder));
    }

    TowerView view(kWidth, kHeight);
    view.Start();
    view.Build(folder);
    view.Device().SetCulling(culling);
    GlBackend& device = view.Device();
    Engine& engine = view.GetEngine();
    view.SetPose(BenchmarkPoses().front());
    view.Frame();  // textures and panels uploaded

    const std::int32_t fillTexture = engine.Textures().Find("Marble3");
    const auto fillFrame = [&] {
      engine.ClearFrame(false);
      RenderFillQuad(device, engine.Textures(), fillTexture, 8.0f);
      engine.PresentFrame();
    };
    const Sample empty = Time(warmup, frames, [&] {
      engine.ClearFrame(false);
      engine.PresentFrame();
    });
    Sample fill;  // every pose's fill frames together, for the table

    std::printf("%-16s %9s %9s %9s %8s %9s %7s %6s %7s\n", "pose", "frame_ms", "cpu_ms",
                "p90_ms", "ratio", "cpu_ratio", "panels", "calls", "drawn");
    std::vector<std::string> results;
    for (const TowerPose& pose : BenchmarkPoses()) {
      if (!only.empty() && only != pose.name) continue;
      view.SetPose(pose);
      // The pose's frames and fill frames in alternate blocks, so that a busy spell of the
      // machine weighs on both alike; each block begins with untimed frames.
      Sample s, poseFill;
      constexpr int kBlock = 10;
      for (int done = 0; done < frames; done += kBlock) {
        const int n = std::min(kBlock, frames - done);
        Append(poseFill, Time(done == 0 ? warmup : 2, n, fillFrame));
        Append(s, Time(done == 0 ? warmup : 2, n, [&] { view.Frame(); }));
      }
      Append(fill, poseFill);
      const double fillMs = Median(poseFill.wall), fillCpu = Median(poseFill.cpu);
      const double ms = Median(s.wall), cpu = Median(s.cpu), p90 = Quantile(s.wall, 0.9);
      const auto stats = device.LastFrameStats();
      std::printf("%-16s %9.2f %9.2f %9.2f %8.2f %9.2f %7d %6d %7ld\n", pose.name, ms, cpu, p90,
                  ms / fillMs, cpu / fillCpu, stats.panelsDrawn, stats.drawCalls,
                  stats.rangeVertices / 6);
      char line[512];
      std::snprintf(line, sizeof line,
                    "RESULT pose=%s frame_ms=%.3f cpu_ms=%.3f p90_ms=%.3f fill_ms=%.3f "
                    "fill_cpu_ms=%.3f empty_ms=%.3f ratio=%.3f cpu_ratio=%.3f",
                    pose.name, ms, cpu, p90, fillMs, fillCpu, Median(empty.wall), ms / fillMs,
                    cpu / fillCpu);
      results.push_back(line);
      if (!pngDir.empty()) {
        view.Draw();
        SavePng(device, pngDir + "/" + pose.name + ".png");
        engine.PresentFrame();
      }
    }
    std::printf("%-16s %9.2f %9.2f %9.2f\n", "fill", Median(fill.wall), Median(fill.cpu),
                Quantile(fill.wall, 0.9));
    std::printf("%-16s %9.2f %9.2f %9.2f\n", "empty", Median(empty.wall), Median(empty.cpu),
                Quantile(empty.wall, 0.9));
    std::printf("%-16s %9.2f   (bare window %.2f, one textured quad %.2f)\n", "startup",
                Median(startup), Median(bare), Median(quad));

    // Standing in the lobby at the paced 60 frames a second, as the frame loop runs: the
    // process's CPU time over the wall time, with still frames skipped and with every frame
    // drawn.
    auto pacedShare = [&](bool skip) {
      device.SetSkipUnchanged(skip);
      view.SetPose(BenchmarkPoses().front());
      constexpr int kPacedFrames = 120;
      const auto period = std::chrono::microseconds(16667);
      auto due = std::chrono::steady_clock::now();
      const double w0 = WallMs(), c0 = CpuMs();
      for (int i = 0; i < kPacedFrames; ++i) {
        due += period;
        std::this_thread::sleep_until(due);
        view.Frame();
        QGuiApplication::processEvents();
      }
      const double share = (CpuMs() - c0) / (WallMs() - w0);
      device.SetSkipUnchanged(false);
      return share;
    };
    const double idleShare = pacedShare(true), drawingShare = pacedShare(false);
    std::printf("%-16s %8.1f %% of one core (every frame drawn: %.1f %%)\n", "lobby_paced",
                idleShare * 100, drawingShare * 100);

    std::vector<double> build;
    for (int r = 0; r < runs; ++r) build.push_back(HeadlessBuildMs(folder));

    // Each journey at each scale, in a window of its own: the program's start-up, then every
    // frame of the script, one fill frame timed after every eighth. Each journey runs `passes`
    // times and each frame counts with the least of its times: the machine may be shared.
    std::vector<std::string> journeyResults;
    if (!journeys.empty())
      std::printf("%-16s %5s %9s %6s %9s %8s %8s %8s %9s %9s %9s %9s\n", "journey", "scale",
                  "view", "frames", "median_ms", "p99_ms", "max_ms", "fill_ms", "p99_ratio",
                  "max_ratio", "cpu_p99_r", "fill_p99_r");
    for (const int scale : scales)
      for (const std::string& name : journeys) {
        const Script script = ReadScriptFile(folder + "/journeys/" + name + ".txt");
        std::vector<JourneyTimes> done;
        for (int pass = 0; pass < passes; ++pass)
          done.push_back(RunJourney(script, kWidth * scale, kHeight * scale, folder, 3, 8));
        const JourneyTimes t = LeastOfPasses(done);
        if (t.viewWidth != kWidth * scale || t.viewHeight != kHeight * scale)
          throw RuntimeError("the journey's view rendered " + std::to_string(t.viewWidth) + " x " +
                             std::to_string(t.viewHeight) + " pixels");
        const double median = Median(t.frameMs), p99 = Quantile(t.frameMs, 0.99);
        const double worst = t.frameMs.empty()
                                 ? 0
                                 : *std::max_element(t.frameMs.begin(), t.frameMs.end());
        const double fillMs = Median(t.fillMs);
        // Beside them, the 99th percentile of the frames' CPU time against the fill frames',
        // and of the fill frames' own time against their median: what a journey of nothing but
        // fill frames would score, the floor that the machine's own unevenness sets.
        const double cpuRatio = Quantile(t.frameCpuMs, 0.99) / Median(t.fillCpuMs);
        const double fillRatio = Quantile(t.fillMs, 0.99) / fillMs;
        std::printf("%-16s %5d %4dx%-4d %6zu %9.2f %8.2f %8.2f %8.2f %9.2f %9.2f %9.2f %9.2f\n",
                    name.c_str(), scale, t.viewWidth, t.viewHeight, t.frameMs.size(), median,
                    p99, worst, fillMs, p99 / fillMs, worst / fillMs, cpuRatio, fillRatio);
        if (!t.frameMs.empty()) {
          const std::size_t w = std::size_t(
              std::max_element(t.frameMs.begin(), t.frameMs.end()) - t.frameMs.begin());
          const JourneyFrame& f = t.frames[w];
          std::printf("  slowest: frame %lld at %g %g %g %g %g %g, %d panels\n",
                      static_cast<long long>(f.frame), f.eye.X, f.eye.Y, f.eye.Z, f.yaw, f.pitch,
                      f.carY, f.panelsDrawn);
        }
        std::fflush(stdout);
        if (!frameLogDir.empty()) {
          const std::string path =
              frameLogDir + "/" + name + "_scale" + std::to_string(scale) + ".txt";
          if (FILE* log = std::fopen(path.c_str(), "w")) {
            std::fprintf(log, "# frame ms x y z yaw pitch carY panels calls cpu_ms\n");
            for (std::size_t k = 0; k < t.frames.size(); ++k) {
              const JourneyFrame& f = t.frames[k];
              std::fprintf(log, "%lld %.3f %.9g %.9g %.9g %.9g %.9g %.9g %d %d %.3f\n",
                           static_cast<long long>(f.frame), t.frameMs[k], f.eye.X, f.eye.Y,
                           f.eye.Z, f.yaw, f.pitch, f.carY, f.panelsDrawn, f.drawCalls,
                           t.frameCpuMs[k]);
            }
            std::fclose(log);
          } else {
            throw RuntimeError("cannot write " + path);
          }
        }
        char line[512];
        std::snprintf(line, sizeof line,
                      "RESULT journey=%s scale=%d frames=%zu median_ms=%.3f p99_ms=%.3f "
                      "max_ms=%.3f fill_ms=%.3f p99_to_fill_median=%.3f "
                      "max_to_fill_median=%.3f",
                      name.c_str(), scale, t.frameMs.size(), median, p99, worst, fillMs,
                      p99 / fillMs, worst / fillMs);
        journeyResults.push_back(line);
        // Like against like: the journey's median against the fill frames' median, and its
        // 99th percentile against theirs, timed among its frames in the same window, so that
        // what the machine's other load does to a run of frames weighs on both.
        std::snprintf(line, sizeof line,
                      "RESULT journey=%s scale=%d frames=%zu median_ratio=%.3f p99_ratio=%.3f",
                      name.c_str(), scale, t.frameMs.size(), median / fillMs,
                      p99 / Quantile(t.fillMs, 0.99));
        journeyResults.push_back(line);
        std::snprintf(line, sizeof line, "RESULT journey_fill=%s scale=%d fills=%zu fill_p99_ratio=%.3f",
                      name.c_str(), scale, t.fillMs.size(), fillRatio);
        journeyResults.push_back(line);
      }

    for (const std::string& line : results) std::printf("%s\n", line.c_str());
    std::printf("RESULT startup_ms=%.3f bare_startup_ms=%.3f ratio=%.3f\n", Median(startup),
                Median(bare), Median(startup) / Median(bare));
    std::printf("RESULT quad_startup_ms=%.3f ratio=%.3f\n", Median(quad),
                Median(quad) / Median(bare));
    std::printf("RESULT headless_build_ms=%.3f\n", Median(build));
    std::printf("RESULT lobby_paced_cpu_share=%.3f drawing_every_frame_cpu_share=%.3f\n",
                idleShare, drawingShare);
#ifdef BENCH_HAVE_SIM
    std::vector<double> rates;
    for (int r = 0; r < runs; ++r) {
      constexpr std::int64_t kFrames = 2000;
      Simulation sim(Script{}, kFrames);
      std::int64_t frames = 0;
      sim.OnFrameEnd([&](std::int64_t) { ++frames; });
      const double t0 = WallMs();
      if (sim.Run() != 0) throw RuntimeError("the headless frame loop failed");
      rates.push_back(double(frames) / ((WallMs() - t0) / 1000.0));
    }
    std::printf("RESULT sim_frames_per_s=%.1f\n", Median(rates));
#endif
    for (const std::string& line : journeyResults) std::printf("%s\n", line.c_str());
    std::printf("RESULT startup_ms=%.3f quad_startup_ms=%.3f quad_ratio=%.3f\n",
                Median(startup), Median(quad), Median(startup) / Median(quad));
    // The least of the start-ups against the least of the one-quad start-ups: the least is what
    // each costs itself, the rest is what else the machine did meanwhile.
    std::printf("RESULT startup_ratio=%.3f startup_least_ms=%.3f quad_startup_least_ms=%.3f\n",
                Least(startup) / Least(quad), Least(startup), Least(quad));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ascentor-bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
