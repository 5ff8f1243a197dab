#pragma once
#include <cstdint>
#include <string>

// The floor index that "Go" stores for a slider position: 1 (the lobby) becomes -1.
std::int16_t FloorRequestFromSlider(std::int32_t position);

// What the slider's tooltip says of a position, in the slider's own numbering: "Floor 1 (the
// lobby)", "Floor 2" to "Floor 137", "Floor 138 (the roof)".
std::string SliderFloorName(std::int32_t position);
