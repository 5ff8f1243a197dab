#include "elevator/FloorArithmetic.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/RuntimeError.h"

namespace {
constexpr int kMin = std::numeric_limits<Integer>::min();
constexpr int kMax = std::numeric_limits<Integer>::max();

Integer Checked(int value, const char* what) {
  if (value < kMin || value > kMax)
    throw RuntimeError(std::string("Overflow: ") + what + " " + std::to_string(value));
  return static_cast<Integer>(value);
}
}  // namespace

Integer TargetHeight(Integer floor) {
  // Each of the two operations is guarded, as 16-bit arithmetic is.
  const Integer times = Checked(int{floor} * 25, "floor height");
  return Checked(int{times} + 25, "floor height");
}

Integer FloorIndexOf(Single height) {
  const float index = std::floor((height - 25.0f) / 25.0f);
  if (index >= float(kMax)) return Integer{kMax};
  if (index <= float(kMin)) return Integer{kMin};
  return static_cast<Integer>(index);
}

Single FloorIndexExact(Single height) { return (height - 25.0f) / 25.0f; }
