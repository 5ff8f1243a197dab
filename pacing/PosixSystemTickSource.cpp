#include "pacing/SystemTickSource.h"

#include <cstdint>
#include <ctime>

SystemTickSource::SystemTickSource() = default;
SystemTickSource::~SystemTickSource() = default;

std::int32_t SystemTickSource::GetTickCount() {
  // CLOCK_MONOTONIC, like the Windows tick counter, counts from an arbitrary start and is never
  // set back; only its low 32 bits of milliseconds are kept, and they wrap.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::uint64_t ms = std::uint64_t(now.tv_sec) * 1000u + std::uint64_t(now.tv_nsec) / 1000000u;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

void SystemTickSource::Sleep(std::int32_t milliseconds) {
  if (milliseconds <= 0) return;
  // A signal may cut the sleep short; the frame limiter reads the clock after every sleep and
  // sleeps again if the frame is not yet due, so the rest is not slept here.
  const timespec wait{milliseconds / 1000, long(milliseconds % 1000) * 1000000L};
  nanosleep(&wait, nullptr);
}
