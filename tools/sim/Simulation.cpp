/*
 * Connects the script player, the headless windows and the program before the loop starts.
 */
#include "tools/sim/Simulation.h"

Simulation::Simulation(Script script, std::optional<std::int64_t> frames)
    : frames_(frames),
      actions_(windows_, elevatorState_),
      player_(std::move(script)),
      session_(windows_),
      program_(backend_, session_, clock_, elevatorState_) {
  session_.Replay(player_, backend_.Keyboard(), actions_);
  windows_.SetEventHook([this](long step) {
    // Step 0 belongs to start-up, so the limit N matches frame N directly.
    if (frames_ && step == *frames_) windows_.CloseView();
  });
  program_.AddObserver(frameEnd_);
}
