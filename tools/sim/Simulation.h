#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "app/ViewProgram.h"
#include "app/session/FrameTrace.h"
#include "app/session/Script.h"
#include "app/session/ScriptPlayer.h"
#include "app/session/SessionRecorder.h"
#include "app/session/SessionWindows.h"
#include "elevator/SharedElevatorState.h"
#include "engine/headless/HeadlessBackend.h"
#include "pacing/VirtualClock.h"
#include "tools/sim/HeadlessActions.h"
#include "tools/sim/HeadlessWindows.h"

// The real start-up and frame loop with no window and no real time: the headless engine,
// the headless windows, a clock that moves only when the limiter sleeps, and a script that
// stands for the user, played where the program plays a replayed one.
class Simulation {
 public:
  // With `frames`, the view is closed in that frame's event step, so that many frames run.
  explicit Simulation(Script script, std::optional<std::int64_t> frames = std::nullopt);
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  // Called at the end of every frame of the loop (before its event step), with the frame's
  // number from 1.
  void OnFrameEnd(std::function<void(std::int64_t frame)> observer) {
    frameEnd_.call = std::move(observer);
  }

  // Start-up, the frame loop, shutdown. A RuntimeError ends it, as it ends the program.
  int Run() { return program_.Run(); }
  // `recorder` watches the loop and hears the script's panel events and the view's close, as
  // the program's recording hears the real windows.
  void Record(SessionRecorder& recorder) {
    program_.AddObserver(recorder);
    actions_.TellListener(&recorder);
    session_.TellViewClose(recorder);
  }
  // Ends the run at the next exit test, as closing the view does.
  void Stop() { windows_.CloseView(); }

  ViewProgram& Program() { return program_; }
  SharedElevatorState& State() { return elevatorState_; }
  HeadlessWindows& Windows() { return windows_; }
  HeadlessBackend& HeadlessEngine() { return backend_; }

 private:
  struct FrameEndCall : FrameObserver {
    std::function<void(std::int64_t)> call;
    void FrameEnds(const FrameResult& result) override {
      if (call) call(result.frame);
    }
  };

  std::optional<std::int64_t> frames_;
  HeadlessBackend backend_;
  HeadlessWindows windows_;
  VirtualClock clock_;
  SharedElevatorState elevatorState_;
  HeadlessActions actions_;
  ScriptPlayer player_;
  SessionWindows session_;
  FrameEndCall frameEnd_;
  ViewProgram program_;
};
