#pragma once
#include <cstdint>

// The engine's numbers: Integer, Long and Single, and Booleans as -1 and 0.
using Integer = std::int16_t;
using Long = std::int32_t;
using Single = float;
using Boolean = std::int16_t;

inline constexpr Boolean BoolTrue = -1;
inline constexpr Boolean BoolFalse = 0;

// The handle of the window the engine draws into; the platform decides what it points at.
using WindowHandle = void*;
