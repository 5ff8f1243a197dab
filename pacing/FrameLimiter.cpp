/*
 * Waits in short sleeps for a deadline kept between calls, then sets the next one a full interval
 * after the wake-up, so a late frame is never made up by a shorter one.
 */
#include "pacing/FrameLimiter.h"

#include <cmath>

#include "pacing/FrameRateError.h"

namespace {
// Signed distance from `from` to `to` on the wrapping 32-bit counter.
std::int32_t TicksUntil(std::int32_t from, std::int32_t to) {
  // Unsigned subtraction wraps without overflow: from 2147483647 to -2147483648 is 1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(to) -
                                   static_cast<std::uint32_t>(from));
}
}  // namespace

std::int32_t FrameLimiter::FrameInterval(std::int32_t fps) {
  if (fps == 0) throw FrameRateError("Division by zero: frame rate 0");
  // 60 gives 17 (from 16.67); 400 gives 2 (from 2.5).
  return static_cast<std::int32_t>(std::nearbyint(1000.0 / fps));  // default mode: halves to even
}

void FrameLimiter::LimitFrameRate(std::int32_t fps) {
  const std::int32_t interval = FrameInterval(fps);
  if (started_) {
    while (TicksUntil(ticks_.GetTickCount(), NextFrameTime) > 0) ticks_.Sleep(5);
  } else {
    ticks_.GetTickCount();
    started_ = true;
  }
  NextFrameTime = static_cast<std::int32_t>(static_cast<std::uint32_t>(ticks_.GetTickCount()) +
                                            static_cast<std::uint32_t>(interval));
}
