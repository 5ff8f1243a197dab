#pragma once
#include <cstdint>

#include "engine/Types.h"

// The floor index that "Go" stores for a slider position: 1 (the lobby) becomes -1.
Integer FloorRequestFromSlider(std::int32_t position);
