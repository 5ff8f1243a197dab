#pragma once
#include "engine/Types.h"

// Height of a floor index: floor * 25 + 25 in 16-bit arithmetic. A result outside the
// Integer range is a RuntimeError ("Overflow ..."), as any integer overflow is.
Integer TargetHeight(Integer floor);

// The floor index of a height, rounded toward minus infinity. Saturates at the Integer
// limits: a car left running under a direction key passes them after about 76 minutes, and
// that is no reason to end the program.
Integer FloorIndexOf(Single height);

// The floor index of a height, not rounded.
Single FloorIndexExact(Single height);

// The car's movement per frame at a speed value.
inline Single RateOf(Single elevatorEnable) { return elevatorEnable / 5.0f; }
