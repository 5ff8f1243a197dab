#include "pacing/SystemTickSource.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Differences on the wrapping 32-bit counter, as the frame limiter takes them.
std::int32_t Since(std::int32_t before, std::int32_t after) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(after) -
                                   static_cast<std::uint32_t>(before));
}

// The frame limiter relies on a sleep letting at least that much time pass on the counter,
// and on the counter never going back. Only lower bounds: how much longer a sleep lasts is the
// system's business.
TEST(SystemTickSource, ASleepPassesAtLeastItsTimeOnTheCounter) {
  SystemTickSource ticks;
  for (const std::int32_t ms : {5, 20}) {
    const std::int32_t before = ticks.GetTickCount();
    ticks.Sleep(ms);
    const std::int32_t after = ticks.GetTickCount();
    // Each reading is cut to whole milliseconds, which can hide up to one of them.
    EXPECT_GE(Since(before, after), ms - 1) << "sleep of " << ms << " ms";
  }
}

TEST(SystemTickSource, CounterNeverGoesBack) {
  SystemTickSource ticks;
  std::int32_t last = ticks.GetTickCount();
  for (int i = 0; i < 100000; ++i) {
    const std::int32_t now = ticks.GetTickCount();
    ASSERT_GE(Since(last, now), 0) << "reading " << i;
    last = now;
  }
}

}  // namespace
