#include "pacing/SystemTickSource.h"

#include <emscripten.h>

#include <cmath>
#include <cstdint>

SystemTickSource::SystemTickSource() = default;
SystemTickSource::~SystemTickSource() = default;

std::int32_t SystemTickSource::GetTickCount() {
  // performance.now(): milliseconds since the page began, never set back; only the low 32
  // bits are kept, and they wrap, as the other platforms' counters do.
  const double ms = std::floor(emscripten_get_now());
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms)));
}

void SystemTickSource::Sleep(std::int32_t milliseconds) {
  if (milliseconds <= 0) return;
  // The page's program runs on the browser's own thread: the sleep hands it back to the
  // browser (which draws the page and queues input meanwhile) and resumes after the time.
  emscripten_sleep(static_cast<unsigned>(milliseconds));
}
