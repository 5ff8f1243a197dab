#pragma once
#include <cstdint>

#include "pacing/TickSource.h"

// Holds the frame loop to a fixed rate: each call returns when the next frame is due,
// sleeping 5 ms at a time meanwhile.
class FrameLimiter {
 public:
  explicit FrameLimiter(TickSource& ticks) : ticks_(ticks) {}

  void LimitFrameRate(std::int32_t fps);

  // 1000 / fps rounded to the nearest integer, halves to even. fps 0 is a FrameRateError.
  static std::int32_t FrameInterval(std::int32_t fps);

 private:
  TickSource& ticks_;
  std::int32_t NextFrameTime = 0;
  // The first call has no deadline to wait for, whatever the counter reads at start.
  bool started_ = false;
};
