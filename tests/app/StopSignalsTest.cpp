// The operating system's stop requests, caught in this process: SIGINT, SIGTERM and SIGHUP.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include <gtest/gtest.h>

#include "app/StopSignals.h"

namespace {

using std::chrono::milliseconds;

bool WaitFor(const std::atomic<int>& value, int wanted) {
  for (int i = 0; i < 1000 && value.load() != wanted; ++i)
    std::this_thread::sleep_for(milliseconds(2));
  return value.load() == wanted;
}

class StopSignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(StopSignalsTest, ARequestReachesTheHandlerOnAnotherThread) {
  const auto stops = CatchStopSignals(std::chrono::seconds(60), "stop_signals_test");
  std::atomic<int> calls{0};
  std::atomic<bool> elsewhere{false};
  const auto self = std::this_thread::get_id();
  stops->SetHandler([&] {
    elsewhere = std::this_thread::get_id() != self;
    ++calls;
  });
  EXPECT_FALSE(stops->Requested());
  std::raise(GetParam());
  ASSERT_TRUE(WaitFor(calls, 1));
  EXPECT_TRUE(elsewhere.load());
  EXPECT_TRUE(stops->Requested());
  stops->SetHandler({});
}

TEST_P(StopSignalsTest, ARequestBeforeTheHandlerIsHandedOverWhenOneIsSet) {
  const auto stops = CatchStopSignals(std::chrono::seconds(60), "stop_signals_test");
  std::raise(GetParam());
  for (int i = 0; i < 1000 && !stops->Requested(); ++i) std::this_thread::sleep_for(milliseconds(2));
  ASSERT_TRUE(stops->Requested());
  std::atomic<int> calls{0};
  stops->SetHandler([&] { ++calls; });
  EXPECT_EQ(calls.load(), 1);
  stops->SetHandler({});
}

// The watchdog: a program that does not end after the request is ended, with the status a
// shell gives for the signal, and says so.
TEST_P(StopSignalsTest, AProgramThatDoesNotEndIsEndedAfterTheGrace) {
  const int number = GetParam();
  EXPECT_EXIT(
      {
        const auto stops = CatchStopSignals(milliseconds(100), "stuck");
        std::raise(number);
        for (;;) pause();
      },
      ::testing::ExitedWithCode(128 + number), "^stuck: did not end within 100 ms of SIG");
}

TEST_P(StopSignalsTest, ASecondRequestEndsAtOnce) {
  const int number = GetParam();
  EXPECT_EXIT(
      {
        const auto stops = CatchStopSignals(std::chrono::hours(1), "stuck");
        std::atomic<int> calls{0};
        stops->SetHandler([&] { ++calls; });
        std::raise(number);
        WaitFor(calls, 1);
        std::raise(number);
        for (;;) pause();
      },
      ::testing::ExitedWithCode(128 + number), "^stuck: was asked to stop a second time");
}

// What must not be lost is written before a forced end, whichever way the end comes.
TEST_P(StopSignalsTest, TheLastWordsComeBeforeAForcedEnd) {
  const int number = GetParam();
  for (const bool twice : {false, true}) {
    EXPECT_EXIT(
        {
          const auto stops = CatchStopSignals(twice ? std::chrono::hours(1) : milliseconds(100),
                                              "stuck");
          std::atomic<int> calls{0};
          stops->SetHandler([&] { ++calls; });
          stops->SetLastWords([] { std::fputs("last words\n", stderr); });
          std::raise(number);
          if (twice) {
            WaitFor(calls, 1);
            std::raise(number);
          }
          for (;;) pause();
        },
        ::testing::ExitedWithCode(128 + number),
        twice ? "^last words\nstuck: was asked to stop a second time"
              : "^last words\nstuck: did not end within 100 ms");
  }
}

// Once the object is gone the program is ending in order: no watchdog, and the signal's
// earlier handling is back.
TEST_P(StopSignalsTest, EndingInOrderStopsTheWatchdogAndRestoresTheHandling) {
  const int number = GetParam();
  struct sigaction before = {};
  sigaction(number, nullptr, &before);
  {
    const auto stops = CatchStopSignals(milliseconds(50), "stop_signals_test");
    std::atomic<int> calls{0};
    stops->SetHandler([&] { ++calls; });
    std::raise(number);
    ASSERT_TRUE(WaitFor(calls, 1));
    stops->SetHandler({});
  }
  std::this_thread::sleep_for(milliseconds(150));  // past the grace: still here
  struct sigaction after = {};
  sigaction(number, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// nohup, or a shell's background job, starts the program with the signal ignored: it stays so.
TEST_P(StopSignalsTest, ASignalIgnoredFromTheStartStaysIgnored) {
  const int number = GetParam();
  struct sigaction ignore = {}, before = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(number, &ignore, &before);
  {
    const auto stops = CatchStopSignals(milliseconds(50), "stop_signals_test");
    std::raise(number);
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_FALSE(stops->Requested());
  }
  struct sigaction after = {};
  sigaction(number, &before, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
}

std::string SignalName(const ::testing::TestParamInfo<int>& info) {
  switch (info.param) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "signal" + std::to_string(info.param);
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalsTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         SignalName);

}  // namespace
