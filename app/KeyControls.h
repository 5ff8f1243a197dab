#pragma once
#include <string>

#include "elevator/CarState.h"

class InputDevice;
class RepeatedProblem;
class Camera;
class Engine;
class WindowSystem;

// Polls the eleven keys in their fixed order and applies each one that is held. A screenshot
// that cannot be written is reported through `windows`, once while the same failure repeats.
void HandleKeys(InputDevice& input, Camera& camera, Engine& engine, CarState& car,
                WindowSystem& windows, RepeatedProblem& screenshotProblem);
