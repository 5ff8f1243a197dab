/*
 * Raises the car and, when synced, the camera by the same dy.
 */
#include "elevator/MoveCar.h"

#include "elevator/SyncSwitch.h"
#include "engine/Camera.h"
#include "engine/MeshGroup.h"

void CarMover::MoveCar(float dy) {
  car_.MoveBy(0.0f, dy, 0.0f);
  if (sync_.SyncTicked()) camera_.MoveRelative(0.0f, dy, 0.0f, 0.0f);
}
