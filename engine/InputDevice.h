#pragma once
#include "engine/KeyboardState.h"
#include "engine/Types.h"

class Engine;

class InputDevice {
 public:
  explicit InputDevice(Engine& engine);
  // True (-1) while the key with that set-1 scan code is held.
  Boolean IsKeyDown(Integer scanCode);

 private:
  KeyboardState& keys_;
};
