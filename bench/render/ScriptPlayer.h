#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/sim/Script.h"

class KeyboardState;
struct SharedElevatorState;
class HeadlessPanel;

// Delivers a runner script's events at the frame loop's event steps, as the headless runner
// does: keys held in the polls of their frames, "Go" and "Sync" in their frame's event step,
// the view's close request there too.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(const Script& script);

  // Event step `step` (0 for start-up's, then the frame's number).
  void Step(std::int64_t step, KeyboardState& keys, SharedElevatorState& elevatorState, HeadlessPanel& panel,
            const std::function<void()>& closeView);
  // The step after which the script has nothing more to deliver.
  std::int64_t LastStep() const { return actions_.empty() ? 0 : actions_.back().step; }

 private:
  struct Action {
    std::int64_t step;
    const ScriptEvent* event;
    int keyDelta;  // keys: +1 pressed from this step on, -1 released
  };
  std::vector<Action> actions_;
  std::size_t next_ = 0;
  std::array<int, 256> holds_{};
  bool panelClosed_ = false;
};
