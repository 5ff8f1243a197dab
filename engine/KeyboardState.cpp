/*
 * Keeps two flags per key: one follows presses and releases, the other remembers a press until a
 * poll takes it. Codes out of range are ignored, or read as up.
 */
#include "engine/KeyboardState.h"

void KeyboardState::Press(int code) {
  if (!Valid(code)) return;
  held_[code] = true;
  tapped_[code] = true;
}

void KeyboardState::Release(int code) {
  if (!Valid(code)) return;
  held_[code] = false;
}

void KeyboardState::ReleaseAll() {
  held_.fill(false);
  tapped_.fill(false);
}

bool KeyboardState::Poll(int code) {
  if (!Valid(code)) return false;
  const bool down = held_[code] || tapped_[code];
  // Cleared even while the key is held, so that a release after this poll reads as up at the next.
  tapped_[code] = false;
  return down;
}

bool KeyboardState::IsHeld(int code) const { return Valid(code) && held_[code]; }

bool KeyboardState::Pending(int code) const { return Valid(code) && (held_[code] || tapped_[code]); }
