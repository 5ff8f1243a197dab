/*
 * Flattens a script into actions sorted by step, then carries them out as the steps come. Step
 * walks the list once with next_, so its step numbers must not go back; a skipped step's actions
 * are caught up at the next call.
 */
#include "bench/render/ScriptPlayer.h"

#include <algorithm>

#include "elevator/SharedElevatorState.h"
#include "engine/KeyboardState.h"
#include "panel/FloorRequest.h"
#include "tools/sim/HeadlessWindows.h"

// The actions point into script.events, so the script must outlive the player unchanged.
ScriptPlayer::ScriptPlayer(const Script& script) {
  for (const ScriptEvent& event : script.events) {
    if (event.kind == ScriptEvent::Kind::Keys) {
      // Held in frame F's polls: pressed in the event step before F, released in F's own.
      actions_.push_back({event.first - 1, &event, +1});
      // Keys for frames 5 to 7 are pressed in step 4 and released in step 7.
      actions_.push_back({event.last, &event, -1});
    } else {
      actions_.push_back({event.first, &event, 0});
    }
  }
  std::stable_sort(actions_.begin(), actions_.end(),
                   [](const Action& a, const Action& b) { return a.step < b.step; });
}

void ScriptPlayer::Step(std::int64_t step, KeyboardState& keys, SharedElevatorState& elevatorState,
                        HeadlessPanel& panel, const std::function<void()>& closeView) {
  for (; next_ < actions_.size() && actions_[next_].step <= step; ++next_) {
    const Action& action = actions_[next_];
    const ScriptEvent& event = *action.event;
    switch (event.kind) {
      case ScriptEvent::Kind::Keys:
        for (int code : event.codes) {
          // Counts overlapping ranges of a key: with frames 1-5 and 3-8 it is released at step 8,
          // not at 5. Codes must lie within 0 to 255.
          int& holds = holds_[std::size_t(code)];
          holds += action.keyDelta;
          if (holds > 0 && !keys.IsHeld(code)) keys.Press(code);
          if (holds == 0) keys.Release(code);
        }
        break;
      case ScriptEvent::Kind::Go:
        if (!panelClosed_) elevatorState.GotoFloor = FloorRequestFromSlider(event.value);
        break;
      case ScriptEvent::Kind::Sync:
        if (!panelClosed_) panel.SetSyncTicked(event.value == 1);
        break;
      case ScriptEvent::Kind::ClosePanel:
        // From here on "Go" and "Sync" are ignored, while keys and the view's close still work.
        panelClosed_ = true;
        panel.Reset();
        break;
      case ScriptEvent::Kind::CloseView:
        closeView();
        break;
    }
  }
}
