#pragma once
#include <cstdint>

// A 32-bit millisecond tick counter and a sleep, as the platform provides them.
class TickSource {
 public:
  virtual ~TickSource() = default;
  // Milliseconds on a steadily growing counter, truncated to 32 bits (it wraps).
  virtual std::int32_t GetTickCount() = 0;
  virtual void Sleep(std::int32_t milliseconds) = 0;
};
