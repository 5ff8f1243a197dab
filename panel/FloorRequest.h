#pragma once
#include <cstdint>
#include <string>

// The floor slider's positions: 1 is the lobby, 2 to 137 the storeys, 138 the roof level.
constexpr std::int32_t kLowestSliderPosition = 1;
constexpr std::int32_t kHighestSliderPosition = 138;

// The floor index that "Go" stores for a slider position: 1 (the lobby) becomes -1.
std::int16_t FloorRequestFromSlider(std::int32_t position);

// What the slider's tooltip says of a position, in the slider's own numbering: "Floor 1 (the
// lobby)", "Floor 2" to "Floor 137", "Floor 138 (the roof)".
std::string SliderFloorName(std::int32_t position);
