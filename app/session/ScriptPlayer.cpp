#include "app/session/ScriptPlayer.h"

#include <algorithm>

#include "app/session/UserActions.h"
#include "engine/KeyboardState.h"

ScriptPlayer::ScriptPlayer(Script script) : script_(std::move(script)) {
  for (const ScriptEvent& event : script_.events) {
    if (event.kind == ScriptEvent::Kind::Keys) {
      // Held in frame F's polls means pressed in the event step before it, and released
      // in F's own event step so that F + 1 does not see it unless scripted.
      actions_.push_back({event.first - 1, &event, +1});
      actions_.push_back({event.last, &event, -1});
    } else {
      actions_.push_back({event.first, &event, 0});
    }
  }
  std::stable_sort(actions_.begin(), actions_.end(),
                   [](const Action& a, const Action& b) { return a.step < b.step; });
}

void ScriptPlayer::EventStep(std::int64_t step, KeyboardState& keys, UserActions& actions) {
  for (; next_ < actions_.size() && actions_[next_].step <= step; ++next_) {
    const Action& action = actions_[next_];
    if (action.step < step) continue;  // a step that never came (the loop started late)
    const ScriptEvent& event = *action.event;
    switch (event.kind) {
      case ScriptEvent::Kind::Keys:
        for (int code : event.codes) {
          // Overlapping ranges of one key keep it held until the last of them ends.
          int& holds = keyHolds_[static_cast<std::size_t>(code)];
          holds += action.keyDelta;
          if (holds > 0 && !keys.IsHeld(code)) keys.Press(code);
          if (holds == 0) keys.Release(code);
        }
        break;
      case ScriptEvent::Kind::Go:
        actions.Go(event.value);
        break;
      case ScriptEvent::Kind::Sync:
        actions.Sync(event.value);
        break;
      case ScriptEvent::Kind::ClosePanel:
        actions.ClosePanel();
        break;
      case ScriptEvent::Kind::CloseView:
        actions.CloseView();
        break;
    }
  }
}
