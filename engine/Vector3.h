/*
 * Three floats that start at zero, used for a group's position.
 */
#pragma once

struct Vector3 {
  float X = 0.0f;
  float Y = 0.0f;
  float Z = 0.0f;
};
