/*
 * Turns the keys held in a frame into camera moves, a car direction and a screenshot. Each key is
 * tested on its own, so several can act in one frame. What F1 must remember between frames lives
 * in the caller's ScreenshotReports.
 */
#include "app/KeyControls.h"

#include "app/ScreenshotReports.h"
#include "app/WindowSystem.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/InputDevice.h"
#include "engine/ScreenshotError.h"

namespace {
// Steps per call, not scaled by elapsed time: at sixty frames a second a held arrow walks 0.7 * 60
// = 42 units a second.
constexpr float kWalk = 0.7f;
constexpr float kTurn = 0.05f;
constexpr float kTilt = 0.006f;
constexpr float kRise = 1.0f;

bool Held(InputDevice& input, std::int16_t code) { return input.IsKeyDown(code); }
}  // namespace

void HandleKeys(InputDevice& input, Camera& camera, Engine& engine, CarState& car,
                WindowSystem& windows, ScreenshotReports& screenshot) {
  if (Held(input, 200)) camera.MoveRelative(kWalk, 0, 0, 0);   // Up arrow
  if (Held(input, 208)) camera.MoveRelative(-kWalk, 0, 0, 0);  // Down arrow
  if (Held(input, 205)) camera.Turn(kTurn);                    // Right arrow
  if (Held(input, 203)) camera.Turn(-kTurn);                   // Left arrow
  if (Held(input, 201)) camera.Tilt(-kTilt);                   // Page Up: look up
  if (Held(input, 209)) camera.Tilt(kTilt);                    // Page Down: look down
  if (Held(input, 199)) camera.MoveRelative(0, kRise, 0, 0);   // Home: rise
  if (Held(input, 207)) camera.MoveRelative(0, -kRise, 0, 0);  // End: sink
  if (Held(input, 2)) car.ElevatorDirection = 1;               // digit 1
  // Tested after digit 1, so with both held the direction ends as -1.
  if (Held(input, 3)) car.ElevatorDirection = -1;              // digit 2
  bool written = false;
  if (Held(input, 59)) {                                       // F1
    const std::string path = windows.ScreenshotPath();
    try {
      engine.SaveScreenshot(path);
      screenshot.problem.Succeeded();
      written = true;
      if (!screenshot.writtenLastFrame) windows.ReportScreenshot(path);
    } catch (const ScreenshotError& e) {
      if (screenshot.problem.Failed(e.what())) windows.ReportProblem(e.what());
    }
  }
  // Also cleared by a frame without F1 or with a failed write, so the next success is told again.
  screenshot.writtenLastFrame = written;
}
