#pragma once
#include <cstdint>

// Height of a floor index: floor * 25 + 25 in 16-bit arithmetic. A result outside the
// 16-bit range is a RuntimeError ("Overflow ..."), as any integer overflow is.
std::int16_t TargetHeight(std::int16_t floor);

// The floor index of a height, rounded toward minus infinity. Saturates at the 16-bit
// limits: a car left running under a direction key passes them after about 76 minutes, and
// that is no reason to end the program.
std::int16_t FloorIndexOf(float height);

// The floor index of a height, not rounded.
float FloorIndexExact(float height);

// The car's movement per frame at a speed value.
inline float RateOf(float elevatorEnable) { return elevatorEnable / 5.0f; }
