#include "app/qt/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {
// The start of a span of `size` centred in [first, last], no earlier than `first`.
int CentredStart(std::int64_t first, std::int64_t last, std::int64_t size) {
  const std::int64_t room = last - first + 1;
  const std::int64_t start = first + std::max<std::int64_t>(0, (room - size) / 2);
  return int(std::clamp<std::int64_t>(start, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max()));
}
}  // namespace

QPoint CentredFramePosition(const QRect& area, const QSize& frame) {
  // left()/right() are the stored edges; width() would add one to them in int.
  return {CentredStart(area.left(), area.right(), frame.width()),
          CentredStart(area.top(), area.bottom(), frame.height())};
}

QSize SizeOf(const QRect& geometry) {
  const std::int64_t width = std::int64_t(geometry.right()) - geometry.left() + 1;
  const std::int64_t height = std::int64_t(geometry.bottom()) - geometry.top() + 1;
  constexpr std::int64_t kLargest = std::numeric_limits<int>::max();
  if (width < 0 || height < 0 || width > kLargest || height > kLargest) return {};
  return {int(width), int(height)};
}

QSize DevicePixelsOf(const QRect& geometry, double ratio) {
  constexpr double kLargestWindow = 32767;
  const QSize size = SizeOf(geometry);
  const double width = std::round(size.width() * ratio), height = std::round(size.height() * ratio);
  // The negated tests catch not-a-number as well.
  if (!(ratio > 0) || !(width >= 1 && width <= kLargestWindow) ||
      !(height >= 1 && height <= kLargestWindow))
    return {};
  return {int(width), int(height)};
}
