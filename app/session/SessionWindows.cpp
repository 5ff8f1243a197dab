/*
 * Forwards to the wrapped window system, counting event steps from 0 and letting a replayed script
 * act after each step's real events.
 */
#include "app/session/SessionWindows.h"

#include "app/session/ScriptPlayer.h"
#include "app/session/UserActions.h"

// The handler installed below captures this, so it is removed here; windows_ must still exist.
SessionWindows::~SessionWindows() { windows_.SetViewCloseHandler({}); }

void SessionWindows::Replay(ScriptPlayer& player, KeyboardState& keys, UserActions& actions) {
  player_ = &player;
  keys_ = &keys;
  actions_ = &actions;
}

void SessionWindows::ProcessEvents() {
  windows_.ProcessEvents();
  if (player_) player_->EventStep(step_, *keys_, *actions_);
  ++step_;
}

void SessionWindows::SetViewCloseHandler(std::function<void()> handler) {
  // Passed on empty: inside the lambda it would look set, and calling it would throw.
  if (!handler) {
    windows_.SetViewCloseHandler({});
    return;
  }
  windows_.SetViewCloseHandler([this, handler = std::move(handler)] {
    if (listener_) listener_->CloseView();
    handler();
  });
}
