#pragma once
#include <cstdint>

#include "engine/KeyboardState.h"

class Engine;

class InputDevice {
 public:
  explicit InputDevice(Engine& engine);
  // True (-1) while the key with that set-1 scan code is held.
  bool IsKeyDown(std::int16_t scanCode);

 private:
  KeyboardState& keys_;
};
