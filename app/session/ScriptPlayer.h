#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "app/session/Script.h"

class KeyboardState;
class UserActions;

// Plays a script as the user: in each event step it presses and releases the script's keys
// in the keyboard state and has the windows do its other events, in the order written.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(Script script);
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  // Event step `step`: 0 is start-up's, then F is frame F's.
  void EventStep(std::int64_t step, KeyboardState& keys, UserActions& actions);

 private:
  struct Action {
    std::int64_t step;  // the event step that delivers it
    const ScriptEvent* event;
    int keyDelta;       // keys: +1 pressed from this step on, -1 released
  };

  Script script_;
  std::vector<Action> actions_;
  std::size_t next_ = 0;
  std::array<int, 256> keyHolds_{};
};
