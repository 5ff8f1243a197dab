#pragma once
#include <cstdint>

class MeshGroup;
class Camera;
class SyncSwitch;

// Moves the car group, and the camera with it while "Sync" is ticked (read at every move).
class CarMover {
 public:
  CarMover(MeshGroup& car, Camera& camera, SyncSwitch& sync)
      : car_(car), camera_(camera), sync_(sync) {}
  void MoveCar(float dy);

 private:
  MeshGroup& car_;
  Camera& camera_;
  SyncSwitch& sync_;
};
