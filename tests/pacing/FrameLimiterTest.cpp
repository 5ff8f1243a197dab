#include "pacing/FrameLimiter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "pacing/FrameRateError.h"

namespace {

// A tick counter that moves only when told to, and records every sleep.
class FakeTicks : public TickSource {
 public:
  explicit FakeTicks(std::uint32_t start) : now(start) {}
  std::int32_t GetTickCount() override {
    ++readings;
    return static_cast<std::int32_t>(now);
  }
  void Sleep(std::int32_t ms) override {
    sleeps.push_back(ms);
    now += static_cast<std::uint32_t>(ms);
  }
  std::uint32_t now;
  int readings = 0;
  std::vector<std::int32_t> sleeps;
};

TEST(FrameInterval, RoundsHalvesToEven) {
  struct Case {
    std::int32_t fps;
    std::int32_t interval;
  };
  for (const Case c : {Case{60, 17}, Case{16, 62}, Case{80, 12}, Case{2000, 0}, Case{1, 1000},
                       Case{3, 333}, Case{-60, -17}}) {
    EXPECT_EQ(FrameLimiter::FrameInterval(c.fps), c.interval) << "fps " << c.fps;
  }
}

TEST(FrameInterval, ZeroRateIsAnError) {
  EXPECT_THROW(FrameLimiter::FrameInterval(0), FrameRateError);
  FakeTicks ticks(0);
  FrameLimiter limiter(ticks);
  EXPECT_THROW(limiter.LimitFrameRate(0), FrameRateError);
}

TEST(FrameLimiter, FirstCallReturnsAtOnceAndBackToBackCallsWaitOneInterval) {
  FakeTicks ticks(1000);
  FrameLimiter limiter(ticks);
  limiter.LimitFrameRate(60);
  EXPECT_TRUE(ticks.sleeps.empty());
  // The next call sleeps in 5 ms steps until 17 ms have passed: 20 ms on this coarse clock.
  limiter.LimitFrameRate(60);
  EXPECT_EQ(ticks.sleeps, (std::vector<std::int32_t>{5, 5, 5, 5}));
  EXPECT_EQ(ticks.now, 1020u);
}

TEST(FrameLimiter, SlowFrameDoesNotSleepAndSetsTheDeadlineFromItsOwnReading) {
  FakeTicks ticks(0);
  FrameLimiter limiter(ticks);
  limiter.LimitFrameRate(60);  // deadline 17
  ticks.now += 40;             // a frame of 40 ms work
  limiter.LimitFrameRate(60);
  EXPECT_TRUE(ticks.sleeps.empty());
  // Deadline is 57: a frame of 10 ms leaves 7 ms to sleep, in two 5 ms steps.
  ticks.now += 10;
  limiter.LimitFrameRate(60);
  EXPECT_EQ(ticks.sleeps, (std::vector<std::int32_t>{5, 5}));
  // A frame of exactly 17 ms finds its deadline reached and does not sleep.
  ticks.sleeps.clear();
  const std::uint32_t before = ticks.now;
  ticks.now += 17;
  limiter.LimitFrameRate(60);
  EXPECT_TRUE(ticks.sleeps.empty());
  EXPECT_EQ(ticks.now, before + 17);
}

TEST(FrameLimiter, DeadlineComesFromAFreshReadingAfterTheWait) {
  // A clock that moves 3 ms at every reading: the stored deadline must come from the reading
  // after the wait, not from the last one inside it.
  class DriftingTicks : public FakeTicks {
   public:
    using FakeTicks::FakeTicks;
    std::int32_t GetTickCount() override {
      now += 3;
      return FakeTicks::GetTickCount();
    }
  };
  DriftingTicks ticks(0);
  FrameLimiter limiter(ticks);
  limiter.LimitFrameRate(60);  // readings at 3 and 6: deadline 23
  limiter.LimitFrameRate(60);  // reads 9 (sleep to 14), 17 (sleep to 22), 25; fresh 28 -> 45
  EXPECT_EQ(ticks.sleeps.size(), 2u);
  ticks.sleeps.clear();
  ticks.now = 40;              // reads 43 (sleep to 48), 51; deadline from fresh 54 -> 71
  limiter.LimitFrameRate(60);
  EXPECT_EQ(ticks.sleeps.size(), 1u);
  ticks.sleeps.clear();
  ticks.now = 66;              // 69: before 71, so it sleeps (a stale deadline of 68 would not)
  limiter.LimitFrameRate(60);
  EXPECT_EQ(ticks.sleeps.size(), 1u);
}

TEST(FrameLimiter, ZeroAndNegativeIntervalsNeverWait) {
  for (const std::int32_t fps : {2000, -60}) {
    FakeTicks ticks(500);
    FrameLimiter limiter(ticks);
    for (int i = 0; i < 5; ++i) limiter.LimitFrameRate(fps);
    EXPECT_TRUE(ticks.sleeps.empty()) << "fps " << fps;
  }
}

// The counter passes from the largest positive to the most negative value after 2^31 ms, and
// wraps to 0 after 2^32 ms. Pacing goes on the same across both, and from any start reading.
TEST(FrameLimiter, PacesAcrossTheCounterLimitsAndFromAnyStart) {
  const std::uint32_t starts[] = {
      0u,
      static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) - 30u,  // 2^31 point
      std::numeric_limits<std::uint32_t>::max() - 30u,                              // 2^32 point
      static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::min()),
      0x7fffffffu,
      0xfffffff0u,
  };
  for (const std::uint32_t start : starts) {
    FakeTicks ticks(start);
    FrameLimiter limiter(ticks);
    limiter.LimitFrameRate(60);
    EXPECT_TRUE(ticks.sleeps.empty()) << "start " << start;
    for (int frame = 0; frame < 6; ++frame) {
      ticks.sleeps.clear();
      const std::uint32_t before = ticks.now;
      limiter.LimitFrameRate(60);
      EXPECT_EQ(ticks.sleeps, (std::vector<std::int32_t>{5, 5, 5, 5}))
          << "start " << start << " frame " << frame;
      EXPECT_EQ(static_cast<std::uint32_t>(ticks.now - before), 20u);
    }
  }
}

}  // namespace
