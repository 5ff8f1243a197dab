#include "tools/sim/Simulation.h"

#include "engine/MeshGroup.h"

Simulation::Simulation(Script script, std::optional<std::int64_t> frames)
    : frames_(frames),
      actions_(windows_, elevatorState_),
      player_(std::move(script)),
      session_(windows_),
      program_(backend_, session_, clock_, elevatorState_) {
  session_.Replay(player_, backend_.Keyboard(), actions_);
  windows_.SetEventHook([this](long step) {
    if (carAt_ && step == 1) program_.Groups().Elevator1->MoveBy(0.0f, *carAt_, 0.0f);
    if (frames_ && step == *frames_) windows_.CloseView();
  });
  program_.AddObserver(frameEnd_);
}
