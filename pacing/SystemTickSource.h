#pragma once
#include "pacing/TickSource.h"

// The monotonic clock read in milliseconds, and a real sleep of the calling thread.
class SystemTickSource : public TickSource {
 public:
  std::int32_t GetTickCount() override;
  void Sleep(std::int32_t milliseconds) override;
};
