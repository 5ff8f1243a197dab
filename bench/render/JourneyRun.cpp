#include "bench/render/JourneyRun.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <fstream>
#include <functional>

#include "app/ViewProgram.h"
#include "app/WindowSystem.h"
#include "app/session/ScriptPlayer.h"
#include "bench/render/BenchTiming.h"
#include "bench/render/FillQuad.h"
#include "elevator/SharedElevatorState.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/MeshGroup.h"
#include "engine/RuntimeError.h"
#include "engine/gl/GlBackend.h"
#include "engine/gl/GlSurfaceFormat.h"
#include "pacing/VirtualClock.h"
#include "tools/sim/HeadlessActions.h"
#include "tools/sim/HeadlessWindows.h"
#include "tests/support/tower/TowerView.h"

namespace {

// The OpenGL device as the program uses it, with each frame's time from its clear to its
// present taken: the device's whole share of the frame, with the few microseconds of the
// keys, the elevator and the status report between the clear and the render.
class TimedDevice : public Backend {
 public:
  explicit TimedDevice(GlBackend& device) : device_(device) {}
  bool SelectDevice() override { return device_.SelectDevice(); }
  void InitWindowed(WindowHandle window) override { device_.InitWindowed(window); }
  void ClearFrame() override {
    start_ = WallMs();
    startCpu_ = CpuMs();
    device_.ClearFrame();
  }
  void Render(const Scene& scene, const Camera& camera, const TextureTable& textures) override {
    device_.Render(scene, camera, textures);
  }
  void PresentFrame() override {
    device_.PresentFrame();
    lastMs_ = WallMs() - start_;
    lastCpuMs_ = CpuMs() - startCpu_;
  }
  void SaveScreenshot(const std::string& path) override { device_.SaveScreenshot(path); }
  TextureImage LoadImage(const std::string& path) override { return device_.LoadImage(path); }
  KeyboardState& Keyboard() override { return device_.Keyboard(); }

  double LastFrameMs() const { return lastMs_; }
  double LastFrameCpuMs() const { return lastCpuMs_; }

 private:
  GlBackend& device_;
  double start_ = 0, lastMs_ = 0, startCpu_ = 0, lastCpuMs_ = 0;
};

// The 3D view is a real window; the panel is plain values, set by the script.
class JourneyWindows : public HeadlessWindows {
 public:
  JourneyWindows(QWindow& view, std::string folder) : view_(view), folder_(std::move(folder)) {}
  void ProcessEvents() override {
    QGuiApplication::processEvents();
    HeadlessWindows::ProcessEvents();
  }
  WindowHandle ViewHandle() override { return &view_; }
  std::string ProgramFolder() override { return folder_; }
  void ReportProblem(const std::string& message) override { throw RuntimeError(message); }

 private:
  QWindow& view_;
  std::string folder_;
};

// The event step after which the script has nothing more to deliver.
std::int64_t LastStep(const Script& script) {
  std::int64_t last = 0;
  for (const ScriptEvent& event : script.events) last = std::max(last, event.last);
  return last;
}

}  // namespace

Script ReadScriptFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw RuntimeError("cannot read the script " + path);
  try {
    return ParseScript(in);
  } catch (const ScriptError& e) {
    throw RuntimeError(path + ": " + e.what());
  }
}

JourneyTimes RunJourney(const Script& script, int width, int height, const std::string& folder,
                        int warmup, int fillEvery) {
  QWindow window;
  window.setSurfaceType(QSurface::RasterGLSurface);
  window.setFormat(ViewSurfaceFormat());
  window.resize(width, height);
  window.create();
  ShowAndWaitExposed(window);

  GlBackend device;
  device.SetSkipUnchanged(false);  // every frame of the journey is drawn and timed
  TimedDevice timed(device);
  JourneyWindows windows(window, folder);
  VirtualClock clock;
  SharedElevatorState elevatorState;
  ViewProgram program(timed, windows, clock, elevatorState);
  HeadlessActions actions(windows, elevatorState);
  ScriptPlayer player(script);

  JourneyTimes times;
  // Nothing of the script after its last event: the view is closed then at the latest.
  const std::int64_t lastStep = LastStep(script);
  windows.SetEventHook([&](long step) {
    // The pixels the frames render, as the device reads them back: twice the window's size
    // at a device pixel ratio of 2.
    if (step == 1) device.ReadPixels(times.viewWidth, times.viewHeight);
    if (step > warmup) {
      times.frameMs.push_back(timed.LastFrameMs());
      times.frameCpuMs.push_back(timed.LastFrameCpuMs());
      const Camera& camera = *program.GetCamera();
      const GlBackend::Stats& stats = device.LastFrameStats();
      times.frames.push_back({step, camera.GetPosition(), float(camera.Yaw()),
                              float(camera.Pitch()), program.Groups().Elevator1->GetPosition().Y,
                              stats.panelsDrawn, stats.drawCalls});
      if (fillEvery > 0 && step % fillEvery == 0) {
        Engine& engine = *program.GetEngine();
        const std::int32_t texture = engine.Textures().Find("Marble3");
        const double t0 = WallMs(), c0 = CpuMs();
        device.ClearFrame();
        RenderFillQuad(device, engine.Textures(), texture, 8.0f);
        device.PresentFrame();
        times.fillMs.push_back(WallMs() - t0);
        times.fillCpuMs.push_back(CpuMs() - c0);
      }
    }
    player.EventStep(step, device.Keyboard(), actions);
    if (step >= lastStep) windows.CloseView();
  });
  program.Run();
  return times;
}

JourneyTimes LeastOfPasses(const std::vector<JourneyTimes>& passes) {
  if (passes.empty()) return {};
  JourneyTimes least = passes.front();
  for (const JourneyTimes& pass : passes) {
    if (pass.frameMs.size() != least.frameMs.size() || pass.fillMs.size() != least.fillMs.size())
      throw RuntimeError("the passes of a journey ran different frames");
    for (std::size_t i = 0; i < pass.frameMs.size(); ++i) {
      if (pass.frames[i].frame != least.frames[i].frame)
        throw RuntimeError("the passes of a journey ran different frames");
      least.frameMs[i] = std::min(least.frameMs[i], pass.frameMs[i]);
      least.frameCpuMs[i] = std::min(least.frameCpuMs[i], pass.frameCpuMs[i]);
    }
    for (std::size_t i = 0; i < pass.fillMs.size(); ++i) {
      least.fillMs[i] = std::min(least.fillMs[i], pass.fillMs[i]);
      least.fillCpuMs[i] = std::min(least.fillCpuMs[i], pass.fillCpuMs[i]);
    }
  }
  return least;
}
