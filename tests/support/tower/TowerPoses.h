#pragma once
#include <vector>

#include "engine/Vector3.h"

class Camera;
class MeshGroup;

// A place to look at the tower from: the eye, the point it looks at, and the height of the
// car group (its Y position; 0 leaves the car at the lobby).
struct TowerPose {
  const char* name;
  Vector3 eye;
  Vector3 target;
  float carY;
  // Set, the camera looks along -Z, turns by `yaw` and tilts by `pitch` (as a pose file gives
  // them) in place of looking at the target: a pose found that way is met exactly.
  bool turned = false;
  float yaw = 0, pitch = 0;
};

// The poses that the benchmark times.
std::vector<TowerPose> BenchmarkPoses();
// Places where hiding too much would show first: the thin gap between a ceiling and the next
// slab, inside the shafts, where a slab covers part of them, below a setback, at the door.
std::vector<TowerPose> AwkwardPoses();

// The eye at `eye`, turned by `yaw` from looking along -Z (positive to the right) and then
// tilted by `pitch` (positive looking down), radians; the car group at height `carY`.
void PlaceView(Camera& camera, MeshGroup& car, const Vector3& eye, float yaw, float pitch,
               float carY);
// The camera and the car group where `pose` has them.
void PlacePose(Camera& camera, MeshGroup& car, const TowerPose& pose);
