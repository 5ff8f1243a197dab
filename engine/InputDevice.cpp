/*
 * Answers key queries by polling the backend's keyboard state, which uses up a pending tap.
 */
#include "engine/InputDevice.h"

#include "engine/Engine.h"

InputDevice::InputDevice(Engine& engine) : keys_(engine.GetBackend().Keyboard()) {}

bool InputDevice::IsKeyDown(std::int16_t scanCode) {
  return keys_.Poll(scanCode);
}
