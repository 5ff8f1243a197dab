#pragma once
#include <string>

#include "elevator/CarState.h"

class InputDevice;
class Camera;
class Engine;
class WindowSystem;

// Polls the eleven keys in their fixed order and applies each one that is held.
void HandleKeys(InputDevice& input, Camera& camera, Engine& engine, CarState& car,
                WindowSystem& windows);
