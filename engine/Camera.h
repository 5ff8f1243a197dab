#pragma once
#include <cstdint>

#include "engine/Vector3.h"

// The single view that is rendered. Angles are radians. Yaw 0 looks along -Z and grows to the
// right (toward +X); pitch grows downward. Neither is limited: tilting past straight down turns
// the view over, as turning the head would.
class Engine;

class Camera {
 public:
  Camera() = default;
  // A camera made for an engine is the view that the engine's scene renders.
  explicit Camera(Engine& engine);
  ~Camera();
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;

  void SetPosition(float x, float y, float z);
  void LookAt(float x, float y, float z);
  // Forward along the view direction, up along world Y. The two trailing values are unused.
  void MoveRelative(float forward, float up, float unused1, float unused2);
  void Turn(float angle);
  void Tilt(float angle);

  Vector3 GetPosition() const { return position_; }
  double Yaw() const { return yaw_; }
  double Pitch() const { return pitch_; }
  Vector3 Forward() const;  // unit view direction
  Vector3 Up() const;       // unit up direction of the view

 private:
  Engine* engine_ = nullptr;
  Vector3 position_;
  double yaw_ = 0.0;
  double pitch_ = 0.0;
};
