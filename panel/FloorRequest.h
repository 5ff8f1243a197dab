#pragma once
#include <cstdint>

// The floor index that "Go" stores for a slider position: 1 (the lobby) becomes -1.
std::int16_t FloorRequestFromSlider(std::int32_t position);
