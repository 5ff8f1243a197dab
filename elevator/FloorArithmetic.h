#pragma once
#include <cstdint>

// One storey's height: floor index f stands at f * kStoreyHeight + kStoreyHeight, the lobby
// (-1) at 0. A whole number, so the float steps use it exactly as 25.0f.
constexpr std::int16_t kStoreyHeight = 25;

// Height of a floor index: floor * 25 + 25 in 16-bit arithmetic. A result outside the
// 16-bit range is a RuntimeError ("Overflow ..."), as any integer overflow is.
std::int16_t TargetHeight(std::int16_t floor);

// The floor index of a height, rounded toward minus infinity. Saturates at the 16-bit
// limits: a car left running under a direction key passes them after about 76 minutes, and
// that is no reason to end the program.
std::int16_t FloorIndexOf(float height);

// The floor index of a height, not rounded.
float FloorIndexExact(float height);

// The height of a floor index that need not be whole: floor * 25 + 25 in float arithmetic,
// rounded to float after each operation.
inline float FloorHeightExact(float floor) { return floor * kStoreyHeight + kStoreyHeight; }

// The car's movement per frame at a speed value.
inline float RateOf(float elevatorEnable) { return elevatorEnable / 5.0f; }
