/*
 * Turns a window's size and scale into whole device pixels, checks them against the driver's
 * limits and puts a refusal into words.
 */
#include "engine/gl/DrawableSize.h"

#include <cmath>
#include <limits>

namespace {
int DevicePixels(long long length, double ratio) {
  // std::round takes halves away from zero: 101 at a ratio of 1.5 is 151.5 and becomes 152.
  const double pixels = std::round(double(length) * ratio);
  // The negated test catches not-a-number as well.
  if (!(pixels >= 0.0) || pixels > double(std::numeric_limits<int>::max())) return 0;
  return int(pixels);
}
}  // namespace

DrawableSize DrawableSizeOf(long long windowWidth, long long windowHeight, double ratio) {
  return {DevicePixels(windowWidth, ratio), DevicePixels(windowHeight, ratio)};
}

bool CanDraw(const DrawableSize& size, const DrawableLimits& limits) {
  return size.width >= 1 && size.height >= 1 && size.width <= limits.maxWidth &&
         size.height <= limits.maxHeight;
}

std::string SizeText(const DrawableSize& size) {
  return std::to_string(size.width) + " x " + std::to_string(size.height);
}

std::string WhyNotDrawn(const DrawableSize& size, const DrawableLimits& limits) {
  // Tested first, so 0 x 30000 is put down to its missing pixels and not to the limits.
  if (size.width < 1 || size.height < 1) return "it has no pixels";
  return "OpenGL draws at most " + SizeText({limits.maxWidth, limits.maxHeight});
}
