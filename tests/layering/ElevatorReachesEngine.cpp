// Compiles: the elevator links the engine, whose headers it may include. The counterpart of
// ElevatorReachesPanel.cpp, so that a failure there is the include and not the probe itself.
#include "elevator/MoveCar.h"
#include "engine/Camera.h"

int main() { return 0; }
