#pragma once
#include <vector>

#include "engine/Vector3.h"

class Camera;
class MeshGroup;

// A place to look at the tower from: the eye, the point it looks at, and the height of the
// car group (its Y position; 0 leaves the car at the lobby), moving or at rest.
struct TowerPose {
  const char* name;
  Vector3 eye;
  Vector3 target;
  float carY;
  // Set, the camera looks along -Z, turns by `yaw` and tilts by `pitch` (as a pose file gives
  // them) in place of looking at the target: a pose found that way is met exactly.
  bool turned = false;
  float yaw = 0, pitch = 0;
  // Set, the car has moved to `carY` and stood there the frame before; unset, it has just come
  // from a storey above, but at the lobby, where it stands as built.
  bool carAtRest = false;
};

// The poses that the benchmark times.
std::vector<TowerPose> BenchmarkPoses();
// Places where hiding too much would show first: the thin gap between a ceiling and the next
// slab, inside the shafts, where a slab covers part of them, below a setback, at the door.
std::vector<TowerPose> AwkwardPoses();

// The car at rest after it has moved: in it at the lobby and at storeys of each section,
// before its open side on a landing, between storeys, its roof and the underside of its floor
// seen from the shaft.
std::vector<TowerPose> CarAtRestPoses();

// The poses to draw, with culling on, before `pose`, so that its frame finds the car as the pose
// has it: one with the car a storey higher for a moving car, and that one and the pose itself
// for a car at rest (drawn once there already, it counts as standing); only the pose itself at
// the lobby, where the car stands as built.
std::vector<TowerPose> LeadIn(const TowerPose& pose);

// The eye at `eye`, turned by `yaw` from looking along -Z (positive to the right) and then
// tilted by `pitch` (positive looking down), radians; the car group at height `carY`.
void PlaceView(Camera& camera, MeshGroup& car, const Vector3& eye, float yaw, float pitch,
               float carY);
// The camera and the car group where `pose` has them.
void PlacePose(Camera& camera, MeshGroup& car, const TowerPose& pose);
