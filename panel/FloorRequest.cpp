#include "panel/FloorRequest.h"

#include <limits>

#include "engine/RuntimeError.h"

Integer FloorRequestFromSlider(std::int32_t position) {
  if (position < std::numeric_limits<Integer>::min() ||
      position > std::numeric_limits<Integer>::max())
    throw RuntimeError("Overflow: slider position " + std::to_string(position));
  const Integer floor = static_cast<Integer>(position);
  return floor == 1 ? Integer{-1} : floor;
}
