#pragma once
#include <cstdint>

// The floor slider's positions: 1 is the lobby, 2 to 137 the storeys, 138 the roof level.
constexpr std::int32_t kLowestSliderPosition = 1;
constexpr std::int32_t kHighestSliderPosition = 138;

// The floor index that "Go" stores for a slider position: 1 (the lobby) becomes -1.
std::int16_t FloorRequestFromSlider(std::int32_t position);
