/*
 * Reads the steady clock as milliseconds cut to 32 bits, so readings must be compared by wrapped
 * difference, and skips sleeps of zero or less.
 */
#include "pacing/SystemTickSource.h"

#include <chrono>
#include <thread>

std::int32_t SystemTickSource::GetTickCount() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms.count()));
}

void SystemTickSource::Sleep(std::int32_t milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
