#pragma once
#include <cstdint>

#include "pacing/TickSource.h"

// A tick counter that moves only when the program sleeps: frames run as fast as they can,
// yet the frame limiter sees the time pass that it asked for.
class VirtualClock : public TickSource {
 public:
  explicit VirtualClock(std::uint32_t start = 0) : now_(start) {}
  std::int32_t GetTickCount() override { return static_cast<std::int32_t>(now_); }
  void Sleep(std::int32_t milliseconds) override {
    if (milliseconds > 0) now_ += static_cast<std::uint32_t>(milliseconds);
  }
  void Advance(std::uint32_t milliseconds) { now_ += milliseconds; }

 private:
  std::uint32_t now_;
};
