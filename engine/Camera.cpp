/*
 * Keeps a position and two angles, from which the view vectors are worked out on demand. A camera
 * made for an engine registers itself and withdraws on destruction, so that engine must outlive
 * it.
 */
#include "engine/Camera.h"

#include <cmath>

#include "engine/Engine.h"

Camera::Camera(Engine& engine) : engine_(&engine) { engine.Attach(this); }

Camera::~Camera() {
  if (engine_) engine_->Detach(this);
}

void Camera::SetPosition(float x, float y, float z) { position_ = {x, y, z}; }

void Camera::LookAt(float x, float y, float z) {
  const double dx = double(x) - position_.X;
  const double dy = double(y) - position_.Y;
  const double dz = double(z) - position_.Z;
  const double horizontal = std::hypot(dx, dz);
  if (horizontal == 0.0 && dy == 0.0) return;  // no direction to aim at
  // Straight above or below, yaw has no defined value and the old one stays. The negated dz makes
  // a target toward -Z yaw 0 and one toward +X a quarter turn.
  if (horizontal > 0.0) yaw_ = std::atan2(dx, -dz);
  pitch_ = std::atan2(-dy, horizontal);
}

void Camera::MoveRelative(float forward, float up, float, float) {
  const Vector3 f = Forward();
  // A pure rise (forward 0) adds exactly `up`: 0 times any direction adds nothing.
  position_.X = position_.X + forward * f.X;
  position_.Y = position_.Y + forward * f.Y + up;
  position_.Z = position_.Z + forward * f.Z;
}

void Camera::Turn(float angle) { yaw_ += angle; }

void Camera::Tilt(float angle) { pitch_ += angle; }

// The length is 1 because cos(pitch) scales the horizontal part as sin(pitch) takes over the
// vertical.
Vector3 Camera::Forward() const {
  const double cp = std::cos(pitch_);
  return {float(std::sin(yaw_) * cp), float(-std::sin(pitch_)), float(-std::cos(yaw_) * cp)};
}

Vector3 Camera::Up() const {
  const double sp = std::sin(pitch_);
  return {float(std::sin(yaw_) * sp), float(std::cos(pitch_)), float(-std::cos(yaw_) * sp)};
}
