/*
 * Turns a slider position into its display name and into a 16-bit floor index; the lobby is 1 in
 * the name, -1 in the index.
 */
#include "panel/FloorRequest.h"

#include <limits>

#include "engine/RuntimeError.h"

// Positions off the slider get a plain name: 200 gives "Floor 200".
std::string SliderFloorName(std::int32_t position) {
  std::string name = "Floor " + std::to_string(position);
  if (position == kLowestSliderPosition) name += " (the lobby)";
  if (position == kHighestSliderPosition) name += " (the roof)";
  return name;
}

std::int16_t FloorRequestFromSlider(std::int32_t position) {
  // Tested before the narrowing cast, which would turn 40000 into -25536; 139 still passes
  // unchanged.
  if (position < std::numeric_limits<std::int16_t>::min() ||
      position > std::numeric_limits<std::int16_t>::max())
    throw RuntimeError("Overflow: slider position " + std::to_string(position));
  const std::int16_t floor = static_cast<std::int16_t>(position);
  // Position 1 is the lobby, on purpose floor index -1: its floor stands at 25 * -1 + 25 = 0.
  return floor == 1 ? std::int16_t{-1} : floor;
}
