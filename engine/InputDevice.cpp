#include "engine/InputDevice.h"

#include "engine/Engine.h"

InputDevice::InputDevice(Engine& engine) : keys_(engine.GetBackend().Keyboard()) {}

Boolean InputDevice::IsKeyDown(Integer scanCode) {
  return keys_.Poll(scanCode) ? BoolTrue : BoolFalse;
}
