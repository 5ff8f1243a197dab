#pragma once
#include <string>

#include "elevator/CarState.h"

class InputDevice;
struct ScreenshotReports;
class Camera;
class Engine;
class WindowSystem;

// Polls the eleven keys in their fixed order and applies each one that is held. Where the
// screenshot went is told through `windows` once a press, and a screenshot that cannot be
// written is reported there once while the same failure repeats.
void HandleKeys(InputDevice& input, Camera& camera, Engine& engine, CarState& car,
                WindowSystem& windows, ScreenshotReports& screenshot);
