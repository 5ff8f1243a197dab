#include "pacing/SystemTickSource.h"

#include <cstdint>

#include <windows.h>
#include <timeapi.h>

// GetTickCount itself advances in steps of the system timer, about 15.6 ms: a 17 ms frame
// interval read on it would end only at the second step, some 31 ms, halving the frame rate.
// The performance counter is read instead, in milliseconds, as 32 bits that wrap the same way.
// Sleep is as coarse by default; the finest timer period (1 ms) is asked for while the tick
// source lives, and given back after.
namespace {
constexpr UINT kTimerPeriodMs = 1;

std::int64_t CounterFrequency() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);  // never fails from Windows XP on
  return frequency.QuadPart;
}
}  // namespace

SystemTickSource::SystemTickSource() { timeBeginPeriod(kTimerPeriodMs); }

SystemTickSource::~SystemTickSource() { timeEndPeriod(kTimerPeriodMs); }

std::int32_t SystemTickSource::GetTickCount() {
  static const std::int64_t frequency = CounterFrequency();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  // Whole seconds and the rest apart, so that the product cannot overflow.
  const std::uint64_t seconds = std::uint64_t(counter.QuadPart / frequency);
  const std::uint64_t rest = std::uint64_t(counter.QuadPart % frequency);
  const std::uint64_t ms = seconds * 1000u + rest * 1000u / std::uint64_t(frequency);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

void SystemTickSource::Sleep(std::int32_t milliseconds) {
  if (milliseconds > 0) ::Sleep(static_cast<DWORD>(milliseconds));
}
