/*
 * Latches stop signals in a flag that TakeStopRequest() polls and clears.
 */
#include "app/qt/StopSignals.h"

#include <csignal>
#include <initializer_list>

namespace {
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void OnStopSignal(int) { stopRequested = 1; }
}  // namespace

#ifdef _WIN32
void InstallStopSignals() {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
}
#else
void InstallStopSignals() {
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // System calls that a signal interrupts are resumed where possible instead of failing with
  // EINTR.
  action.sa_flags = SA_RESTART;
  for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaction(number, &action, nullptr);
}
#endif

bool TakeStopRequest() {
  if (!stopRequested) return false;
  // Several signals before one call count as a single request.
  stopRequested = 0;
  return true;
}
