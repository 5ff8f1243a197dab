#pragma once
#include "engine/Types.h"

class MeshGroup;
class Camera;
class PanelControls;

// Moves the car group, and the camera with it while "Sync" is ticked (read at every move).
class CarMover {
 public:
  CarMover(MeshGroup& car, Camera& camera, PanelControls& panel)
      : car_(car), camera_(camera), panel_(panel) {}
  void MoveCar(Single dy);

 private:
  MeshGroup& car_;
  Camera& camera_;
  PanelControls& panel_;
};
