#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ViewProgram.h"
#include "elevator/SharedElevatorState.h"
#include "engine/headless/HeadlessBackend.h"
#include "pacing/VirtualClock.h"
#include "tools/sim/HeadlessWindows.h"
#include "tools/sim/Script.h"

// The real start-up and frame loop with no window and no real time: the headless engine,
// the headless windows, a clock that moves only when the limiter sleeps, and a script that
// stands for the user.
class Simulation {
 public:
  // With `frames`, the view is closed in that frame's event step, so that many frames run.
  explicit Simulation(Script script, std::optional<std::int64_t> frames = std::nullopt);
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  // Called at the end of every frame of the loop (its event step, before the scripted events
  // of that step), with the frame's number from 1.
  void OnFrameEnd(std::function<void(std::int64_t frame)> observer) {
    observer_ = std::move(observer);
  }

  // Start-up, the frame loop, shutdown. A RuntimeError ends it, as it ends the program.
  int Run();

  ViewProgram& Form() { return form_; }
  SharedElevatorState& State() { return elevatorState_; }
  HeadlessWindows& Windows() { return windows_; }
  HeadlessBackend& HeadlessEngine() { return backend_; }

 private:
  struct Action {
    std::int64_t step;  // the event step that delivers it
    const ScriptEvent* event;
    int keyDelta;       // keys: +1 pressed from this step on, -1 released
  };
  void EventStep(std::int64_t step);

  Script script_;
  std::optional<std::int64_t> frames_;
  std::vector<Action> actions_;
  std::size_t nextAction_ = 0;
  std::array<int, 256> keyHolds_{};
  bool panelClosed_ = false;
  std::function<void(std::int64_t)> observer_;

  HeadlessBackend backend_;
  HeadlessWindows windows_;
  VirtualClock clock_;
  SharedElevatorState elevatorState_;
  ViewProgram form_;
};

// The seven values of a status report text, as it wrote them after their labels.
std::array<std::string, 7> StatusReportValues(const std::string& report);

// The shortest text that reads back as the same float.
std::string ShortestText(float value);

// One line of the runner's output: the frame, the seven report values, the car group's Y and
// the camera's X, Y, Z, separated by tabs, ending in a line feed.
void AppendFrameLine(std::string& out, std::int64_t frame, const std::string& report,
                     float carY, const Vector3& camera);
