/*
 * Converts between floor indices and car heights; going to a height throws on overflow, coming
 * back clamps.
 */
#include "elevator/FloorArithmetic.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/RuntimeError.h"

namespace {
constexpr int kMin = std::numeric_limits<std::int16_t>::min();
constexpr int kMax = std::numeric_limits<std::int16_t>::max();

std::int16_t Checked(int value, const char* what) {
  if (value < kMin || value > kMax)
    throw RuntimeError(std::string("Overflow: ") + what + " " + std::to_string(value));
  return static_cast<std::int16_t>(value);
}
}  // namespace

std::int16_t TargetHeight(std::int16_t floor) {
  // Each of the two operations is guarded, as 16-bit arithmetic is.
  const std::int16_t times = Checked(int{floor} * kStoreyHeight, "floor height");
  // Floor 1309 gives 32750; 1310 passes the multiplication but throws here at 32775.
  return Checked(int{times} + kStoreyHeight, "floor height");
}

std::int16_t FloorIndexOf(float height) {
  // Height 20 gives -0.2 and so -1; a plain cast would give 0.
  const float index = std::floor((height - kStoreyHeight) / kStoreyHeight);
  // Clamping must precede the cast, which is undefined for out-of-range floats.
  if (index >= float(kMax)) return std::int16_t{kMax};
  if (index <= float(kMin)) return std::int16_t{kMin};
  return static_cast<std::int16_t>(index);
}

float FloorIndexExact(float height) { return (height - kStoreyHeight) / kStoreyHeight; }
